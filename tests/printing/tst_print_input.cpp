// What the user does while a print runs, under a private X server with openbox and a private
// CUPS scheduler: real clicks and keys from xdotool, made while the print is held up (the
// scheduler stopped with SIGSTOP, so the print cannot end before the input is in), must act
// neither during the print nor once it is over; the first clicks and keys after the print act
// as usual; and a request to close the main window made meanwhile ends the program once the
// last copy is out, as at any other time. The window is read back in the process afterwards,
// and the jobs counted.

#include "tests/printing/private_scheduler.h"
#include "tests/support/main_window_fixture.h"
#include "tests/support/x_input.h"
#include "tests/support/x_session.h"
#include "ui/desktop/qt_desktop.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QtTest>
#include <csignal>
#include <memory>
#include <unistd.h>

using TestSupport::centreOf;
using TestSupport::entryOf;
using TestSupport::MainWindowFixture;
using TestSupport::mouseTo;
using TestSupport::xdotool;

namespace {

TestSupport::XSession* session = nullptr;

constexpr int copies = 5;

QWidget* printDialog() {
    return topLevelWindow("frmPrint");
}

// What the user sees of the main window, and whether a menu is open.
QStringList stateOf(const MainWindowFixture& fixture) {
    return fixture.whatTheUserSees()
           << (QApplication::activePopupWidget() != nullptr ? "a menu open" : "no menu");
}

} // namespace

class TestPrintInput : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void inputDuringThePrintActsNeverAfter_data();
    void inputDuringThePrintActsNeverAfter();
    void inputRightAfterThePrintActs_data();
    void inputRightAfterThePrintActs();
    void closingTheMainWindowDuringThePrintEndsTheProgramAfterIt();

private:
    // 6.5, 50, 100 typed, MES chosen by a click, File > Print, the copies typed: the Print
    // dialog waits for its Print button, and mainBefore_ holds the main window as it was.
    void openPrintDialog();
    // The commands with "@print", "@first", "@file" and "@pH" taken for moves of the pointer to
    // the Print button, the list's first entry, the menu bar's File and the pH field.
    QStringList placed(const QStringList& commands) const;
    // Stops the scheduler, then runs the xdotool commands (the first of them clicks Print) and
    // the shell command `then`, and starts the scheduler again once they are through, all from
    // another process: the print waits for the scheduler, so everything after the click is made
    // while it runs.
    void printHeldUpWhile(const QStringList& commands, const QString& then = "true");
    // Returns once the program has taken every event the X server had for it before: a move of
    // the pointer onto a label it has not been over is seen only after them.
    void takeEverythingQueued();
    int jobCount() { return static_cast<int>(scheduler_->jobs().size()); }

    std::unique_ptr<PrivateScheduler> scheduler_;
    std::unique_ptr<MainWindowFixture> fixture_;
    std::unique_ptr<QProcess> helper_;
    Gui::QtDesktop desktop_;
    QStringList mainBefore_;
    int jobsBefore_ = 0;
};

void TestPrintInput::initTestCase() {
    if (geteuid() != 0) {
        QSKIP("a private CUPS scheduler runs its backends as lp, which needs root");
    }
    scheduler_ = std::make_unique<PrivateScheduler>();
    const QString failure = scheduler_->start();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QVERIFY(scheduler_->addHoldingDefaultQueue("beta"));
    qputenv("CUPS_SERVER", QFile::encodeName(scheduler_->socketPath()));
}

void TestPrintInput::init() {
    fixture_ = std::make_unique<MainWindowFixture>();
    QVERIFY(fixture_->open(desktop_));
    QWindow* window = fixture_->window()->windowHandle();
    QVERIFY(QTest::qWaitFor([window] { return !window->frameMargins().isNull(); }, 5000));
}

void TestPrintInput::cleanup() {
    if (helper_) {
        helper_->waitForFinished(30000);
        helper_.reset();
    }
    if (scheduler_) {
        kill(static_cast<pid_t>(scheduler_->processId()), SIGCONT); // whatever the helper did
    }
    if (fixture_) {
        fixture_->close();
        QVERIFY2(fixture_->unexpectedModals().isEmpty(), qPrintable(fixture_->unexpectedModals()));
        fixture_.reset();
    }
}

void TestPrintInput::openPrintDialog() {
    TestSupport::enterValuesAndChooseMes(*fixture_);
    if (QTest::currentTestFailed()) {
        return;
    }
    QCOMPARE(fixture_->child<QLineEdit>("txtVolume")->text(), "100");
    mainBefore_ = stateOf(*fixture_);

    QVERIFY(xdotool({"key", "--delay", "100", "alt+f", "p"}));
    QVERIFY(QTest::qWaitFor(
        [] { return printDialog() != nullptr && printDialog()->isActiveWindow(); }, 10000));
    auto* copiesField = findControl<QLineEdit>(*printDialog(), "txtCopies");
    // From the printer list to the copies field, whose text Tab selects.
    QVERIFY(xdotool({"key", "Tab"}));
    QVERIFY(QTest::qWaitFor([copiesField] { return copiesField->hasFocus(); }, 5000));
    QVERIFY(xdotool({"type", QString::number(copies)}));
    QVERIFY(QTest::qWaitFor(
        [copiesField] { return copiesField->text() == QString::number(copies); }, 5000));
    jobsBefore_ = jobCount();
}

QStringList TestPrintInput::placed(const QStringList& commands) const {
    const QWidget* dialog = printDialog();
    const auto* list = fixture_->child<QListWidget>("lstBuffers");
    const QMenuBar* bar = fixture_->window()->menuBar();
    const QPoint file = bar->mapToGlobal(
        bar->actionGeometry(fixture_->child<QMenu>("file")->menuAction()).center());
    QStringList result;
    for (const QString& command : commands) {
        if (command == "@print") {
            result << mouseTo(centreOf(*findControl<QPushButton>(*dialog, "cmdPrint")));
        } else if (command == "@first") {
            result << mouseTo(entryOf(*list, 0));
        } else if (command == "@file") {
            result << mouseTo(file);
        } else if (command == "@pH") {
            result << mouseTo(centreOf(*fixture_->child<QLineEdit>("txtPH")));

        } else {
            result << command;
        }
    }
    return result;
}

void TestPrintInput::printHeldUpWhile(const QStringList& commands, const QString& then) {
    const qint64 cupsd = scheduler_->processId();
    QVERIFY(cupsd > 0);
    QVERIFY(kill(static_cast<pid_t>(cupsd), SIGSTOP) == 0);
    // xdotool ends with a round trip to the server, so every event it made is there when the
    // scheduler goes on.
    helper_ = std::make_unique<QProcess>();
    const QString script = "xdotool \"$@\" && " + then + "; status=$?; kill -CONT " +
                           QString::number(cupsd) + "; exit $status";
    helper_->start("sh", QStringList{"-c", script, "sh"} + placed(commands));
    QVERIFY(helper_->waitForStarted(5000));
    // The click prints in here, and the print ends after the helper.
    QVERIFY(QTest::qWaitFor([this] { return helper_->state() == QProcess::NotRunning; }, 60000));
    QCOMPARE(helper_->exitCode(), 0);
    QVERIFY(QTest::qWaitFor([] { return !printDialog()->isVisible(); }, 30000));
    QVERIFY(fixture_->window()->isEnabled());
}

void TestPrintInput::takeEverythingQueued() {
    auto* label = fixture_->child<QLabel>("lblVolume");
    QVERIFY(!label->underMouse());
    QVERIFY(xdotool(mouseTo(centreOf(*label))));
    QVERIFY(QTest::qWaitFor([label] { return label->underMouse(); }, 10000));
}

void TestPrintInput::inputDuringThePrintActsNeverAfter_data() {
    QTest::addColumn<QStringList>("commands");
    // Each begins with the click on Print that starts the print.
    QTest::newRow("a double-click on Print prints once")
        << QStringList{"@print", "click", "--repeat", "2", "--delay", "150", "1"};
    QTest::newRow("a second click on Print later presses nothing")
        << QStringList{"@print", "click", "1", "sleep", "0.7", "click", "1"};
    QTest::newRow("a click on the list's first entry leaves MES chosen")
        << QStringList{"@print", "click", "1", "@first", "click", "1"};
    QTest::newRow("Return and 9 leave the fields and the list")
        << QStringList{"@print", "click", "1", "key", "--delay", "50", "Return", "9"};
    QTest::newRow("a click on the pH field and 9 change no field")
        << QStringList{"@print", "click", "1", "@pH", "click", "1", "key", "9"};
    QTest::newRow("a click on the menu bar opens no menu")
        << QStringList{"@print", "click", "1", "@file", "click", "1"};
}

void TestPrintInput::inputDuringThePrintActsNeverAfter() {
    QFETCH(QStringList, commands);
    openPrintDialog();
    if (QTest::currentTestFailed()) {
        return;
    }
    printHeldUpWhile(commands);
    if (QTest::currentTestFailed()) {
        return;
    }
    takeEverythingQueued();
    QCOMPARE(stateOf(*fixture_), mainBefore_);
    QCOMPARE(jobCount(), jobsBefore_ + copies);

    // The next File > Print, Enter prints the user's choice, once.
    QVERIFY(xdotool({"key", "--delay", "100", "alt+f", "p"}));
    QVERIFY(QTest::qWaitFor([] { return printDialog()->isActiveWindow(); }, 10000));
    QVERIFY(xdotool({"key", "Return"}));
    QVERIFY(QTest::qWaitFor([] { return !printDialog()->isVisible(); }, 30000));
    QCOMPARE(jobCount(), jobsBefore_ + copies + 1);
    const QStringList names = scheduler_->jobNames("beta");
    QVERIFY(!names.isEmpty());
    QCOMPARE(names.constLast(), "MES buffer recipe");
}

void TestPrintInput::inputRightAfterThePrintActs_data() {
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<QString>("expected"); // the item of stateOf that changes, and how

    QTest::newRow("a click on the list's first entry chooses it")
        << QStringList{"@first", "click", "1"} << "Bis-tris";
    QTest::newRow("Down chooses the next entry") << QStringList{"key", "Down"} << "next entry";
    QTest::newRow("Alt+F opens the File menu") << QStringList{"key", "alt+f"} << "a menu open";
}

void TestPrintInput::inputRightAfterThePrintActs() {
    QFETCH(QStringList, commands);
    QFETCH(QString, expected);
    openPrintDialog();
    if (QTest::currentTestFailed()) {
        return;
    }
    auto* list = fixture_->child<QListWidget>("lstBuffers");
    const QString next = list->item(3) != nullptr ? list->item(3)->text() : QString();
    printHeldUpWhile(placed({"@print", "click", "1"}));
    if (QTest::currentTestFailed()) {
        return;
    }
    // At once, without waiting for anything more than the dialog to go.
    QVERIFY(xdotool(placed(commands)));
    if (expected == "a menu open") {
        QVERIFY(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 5000));
        QVERIFY(xdotool({"key", "Escape"}));
    } else if (expected == "next entry") {
        QVERIFY(!next.isEmpty());
        QVERIFY(QTest::qWaitFor([list] { return list->currentRow() == 3; }, 5000));
        QCOMPARE(list->currentItem()->text(), next);
    } else {
        QVERIFY(QTest::qWaitFor([list] { return list->currentRow() == 0; }, 5000));
        QVERIFY2(list->currentItem()->text().startsWith(expected),
                 qPrintable(list->currentItem()->text()));
    }
    QCOMPARE(jobCount(), jobsBefore_ + copies);
}

void TestPrintInput::closingTheMainWindowDuringThePrintEndsTheProgramAfterIt() {
    openPrintDialog();
    if (QTest::currentTestFailed()) {
        return;
    }
    // The window manager's request, as its close button sends it, through Debian's python3-xlib.
    const QString python = QStandardPaths::findExecutable("python3", {"/usr/bin", "/bin"});
    QVERIFY2(QProcess::execute(python, {"-c", "import Xlib"}) == 0, "python3-xlib");
    const QString close =
        python +
        " -c 'import sys\n"
        "from Xlib import X, display, protocol\n"
        "d = display.Display()\n"
        "w = d.create_resource_object(\"window\", int(sys.argv[1]))\n"
        "m = protocol.event.ClientMessage(window=w, client_type=d.intern_atom(\"WM_PROTOCOLS\"),\n"
        "    data=(32, [d.intern_atom(\"WM_DELETE_WINDOW\"), X.CurrentTime, 0, 0, 0]))\n"
        "w.send_event(m)\n"
        "d.sync()' " +
        QString::number(fixture_->window()->winId());
    printHeldUpWhile(placed({"@print", "click", "1"}), close);
    if (QTest::currentTestFailed()) {
        return;
    }
    // Every copy, and then the program ends as it does for a close request at any other time.
    QVERIFY(QTest::qWaitFor([this] { return !fixture_->window()->isVisible(); }, 10000));
    QCOMPARE(jobCount(), jobsBefore_ + copies);
}

TALOREN_X_SESSION_TEST_MAIN(TestPrintInput, QSize(1280, 1024), session)

#include "tst_print_input.moc"
