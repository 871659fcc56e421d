// A double-click whose first click closes a dialog, under a private X server with openbox and,
// for Print, a private CUPS scheduler: real clicks from xdotool on Print, Cancel, About's OK and
// the pH range message's OK. The second press comes once the dialog has gone (or 120 ms after the
// first, as a user double-clicks) onto the main window under the pointer, and must act on nothing
// there; the window is read back in the process afterwards (fields, chosen entry, recipe, focus)
// and the jobs counted, and a single click made afterwards acts as usual.

#include "tests/printing/private_scheduler.h"
#include "tests/support/main_window_fixture.h"
#include "tests/support/recording_printer.h"
#include "tests/support/x_input.h"
#include "tests/support/x_session.h"
#include "ui/desktop/qt_desktop.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStyleHints>
#include <QTimer>
#include <QtTest>
#include <memory>
#include <unistd.h>

using TestSupport::centreOf;
using TestSupport::entryOf;
using TestSupport::MainWindowFixture;
using TestSupport::mouseTo;
using TestSupport::xdotool;

namespace {

TestSupport::XSession* session = nullptr;

} // namespace

class TestDialogClosingClick : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void secondClickAfterADialogClosedActsOnNothing_data();
    void secondClickAfterADialogClosedActsOnNothing();

private:
    // 6.5, 50 and 100 typed and each left with Tab, MES chosen by a click, and a click into the
    // pH field, as a user goes back to change the pH.
    void enterValuesChooseMesAndGoBackToThePH();
    // Opens what `dialog` names by keys: the Print dialog, the About dialog, or the pH range
    // message by 14 and Tab in the pH field (whose own event loop runs inside this call).
    bool open(const QString& dialog);
    // Once `dialog` shows, double-clicks its button from another process: a click, and a second
    // one `apart` ms later, or with no time given once the X server no longer has the dialog under
    // the pointer. Started from a timer, so that it also runs while a message box's own event
    // loop holds the test's call.
    void doubleClickOnceShown(const QString& dialog, const QString& button, int apart);
    int jobCount() { return scheduler_ ? static_cast<int>(scheduler_->jobs().size()) : 0; }

    std::unique_ptr<PrivateScheduler> scheduler_;
    std::unique_ptr<MainWindowFixture> fixture_;
    std::unique_ptr<TestSupport::RecordingPrinterList> printers_;
    Gui::QtDesktop desktop_; // real message boxes and the busy time of a real print
    QTimer watch_;
    std::unique_ptr<QProcess> helper_;
    QPointer<QWidget> shown_;
    bool overMain_ = false; // the button lies over the main window
    int doubleClickInterval_ = 0;
};

void TestDialogClosingClick::initTestCase() {
    doubleClickInterval_ = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    if (geteuid() != 0) {
        return; // the Print row skips itself: a private CUPS runs its backends as lp
    }
    scheduler_ = std::make_unique<PrivateScheduler>();
    const QString failure = scheduler_->start();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QVERIFY(scheduler_->addHoldingDefaultQueue("beta"));
    qputenv("CUPS_SERVER", QFile::encodeName(scheduler_->socketPath()));
}

void TestDialogClosingClick::init() {
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(doubleClickInterval_);
    fixture_ = std::make_unique<MainWindowFixture>();
    QVERIFY(fixture_->open(desktop_));
    if (!scheduler_) {
        printers_ =
            std::make_unique<TestSupport::RecordingPrinterList>(std::vector<std::string>{"bench"});
        fixture_->window()->setPrinters(*printers_);
    }
    QWindow* window = fixture_->window()->windowHandle();
    QVERIFY(QTest::qWaitFor([window] { return !window->frameMargins().isNull(); }, 5000));
}

void TestDialogClosingClick::cleanup() {
    watch_.stop();
    watch_.disconnect();
    if (helper_) {
        helper_->waitForFinished(30000);
        helper_.reset();
    }
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(doubleClickInterval_);
    fixture_->watchdog.setAnswering(true);
    if (QWidget* modal = QApplication::activeModalWidget()) {
        modal->close();
    }
    fixture_->close();
    QVERIFY2(fixture_->unexpectedModals().isEmpty(), qPrintable(fixture_->unexpectedModals()));
    fixture_.reset();
    printers_.reset();
}

void TestDialogClosingClick::enterValuesChooseMesAndGoBackToThePH() {
    TestSupport::enterValuesAndChooseMes(*fixture_);
    if (QTest::currentTestFailed()) {
        return;
    }
    auto* pH = fixture_->child<QLineEdit>("txtPH");
    auto* list = fixture_->child<QListWidget>("lstBuffers");
    QVERIFY(xdotool(mouseTo(centreOf(*pH)) + QStringList{"click", "1"}));
    QVERIFY(QTest::qWaitFor([pH] { return pH->hasFocus(); }, 5000));
    QCOMPARE(list->currentRow(), 2);
}

bool TestDialogClosingClick::open(const QString& dialog) {
    if (dialog == "message") {
        return xdotool({"key", "ctrl+a", "type", "--delay", "30", "14\t"});
    }
    return xdotool({"key", "--delay", "100", dialog == "frmPrint" ? "alt+f" : "alt+h",
                    dialog == "frmPrint" ? "p" : "a"});
}

void TestDialogClosingClick::doubleClickOnceShown(const QString& dialog, const QString& button,
                                                  int apart) {
    shown_ = nullptr;
    overMain_ = false;
    watch_.disconnect();
    watch_.setInterval(20);
    connect(&watch_, &QTimer::timeout, this, [this, dialog, button, apart] {
        QWidget* target = nullptr;
        QAbstractButton* closing = nullptr;
        if (dialog == "message") {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            target = box;
            closing = box != nullptr ? box->button(QMessageBox::Ok) : nullptr;
        } else if (QWidget* top = visibleWindow(qPrintable(dialog));
                   top != nullptr && top->isActiveWindow()) {
            target = top;
            closing = top->findChild<QPushButton*>(button);
        }
        if (closing == nullptr || !closing->isVisible()) {
            return;
        }
        watch_.stop();
        shown_ = target;
        const QPoint at = centreOf(*closing);
        overMain_ = fixture_->window()->childAt(fixture_->window()->mapFromGlobal(at)) != nullptr;
        // Without a time given, the second click waits until the window under the pointer is no
        // longer the dialog's frame: the X server has unmapped the dialog.
        const QString script =
            apart > 0 ? QString("xdotool mousemove \"$1\" \"$2\" sleep 0.2 click --repeat 2 "
                                "--delay %1 1")
                            .arg(apart)
                      : "xdotool mousemove \"$1\" \"$2\" sleep 0.2 || exit 1\n"
                        "dialog=$(xdotool getmouselocation) && xdotool click 1 || exit 1\n"
                        "n=0\n"
                        "while [ \"$(xdotool getmouselocation)\" = \"$dialog\" ]; do\n"
                        "  n=$((n + 1)); [ $n -lt 1500 ] || exit 2; sleep 0.02\n"
                        "done\n"
                        "xdotool click 1\n";
        helper_ = std::make_unique<QProcess>();
        helper_->start("sh",
                       {"-c", script, "sh", QString::number(at.x()), QString::number(at.y())});
    });
    watch_.start();
}

void TestDialogClosingClick::secondClickAfterADialogClosedActsOnNothing_data() {
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("button"); // its object name, or "OK" for the message's button
    QTest::addColumn<int>("jobs");
    QTest::addColumn<int>("apart"); // ms between the clicks; 0: the second once the dialog is gone

    QTest::newRow("Print prints MES once") << "frmPrint"
                                           << "cmdPrint" << 1 << 0;
    // As a user double-clicks; the second press may come before the dialog has gone, and then
    // lands on the dialog.
    QTest::newRow("Print, two presses 120 ms apart") << "frmPrint"
                                                     << "cmdPrint" << 1 << 120;
    QTest::newRow("Cancel") << "frmPrint"
                            << "cmdCancel" << 0 << 0;
    QTest::newRow("About's OK") << "frmAbout"
                                << "AboutClose" << 0 << 0;
    QTest::newRow("the pH range message's OK") << "message"
                                               << "OK" << 0 << 0;
}

void TestDialogClosingClick::secondClickAfterADialogClosedActsOnNothing() {
    QFETCH(QString, dialog);
    QFETCH(QString, button);
    QFETCH(int, jobs);
    QFETCH(int, apart);
    if (button == "cmdPrint" && !scheduler_) {
        QSKIP("a private CUPS scheduler runs its backends as lp, which needs root");
    }
    enterValuesChooseMesAndGoBackToThePH();
    if (QTest::currentTestFailed()) {
        return;
    }
    QStringList expected = fixture_->whatTheUserSees();
    if (dialog == "message") {
        // The field refused and emptied, the recipe neutral, the list as it was.
        expected[0] = "";
        expected[4] = "Recipe";
        expected[5] = "";
        fixture_->watchdog.setAnswering(false); // the test clicks the message's OK itself
    }
    const int jobsBefore = jobCount();
    if (dialog != "frmPrint") {
        // Over the middle of the main window, the About dialog's OK lies below it (the dialog is
        // the taller) and the message's over the recipe's caption. With the main window at the
        // bottom of the screen, or half below it, each is moved up so as to stay on the screen,
        // and lies over the recipe box or the list.
        const QRect area = fixture_->window()->screen()->availableGeometry();
        const int top = area.bottom() + 1 -
                        (dialog == "frmAbout" ? fixture_->window()->frameGeometry().height() : 150);
        fixture_->window()->move(fixture_->window()->frameGeometry().left(), top);
        QVERIFY(QTest::qWaitFor(
            [this, top] { return fixture_->window()->frameGeometry().top() == top; }, 5000));
    }
    if (apart == 0) {
        // However long the program takes to close the dialog, Qt takes the two clicks for a
        // double-click.
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(20000);
    }
    doubleClickOnceShown(dialog, button, apart);
    QVERIFY(open(dialog));
    QVERIFY(QTest::qWaitFor([this] { return helper_ && helper_->state() == QProcess::NotRunning; },
                            60000));
    QCOMPARE(helper_->exitCode(), 0);
    QVERIFY2(overMain_, "the button lies over the main window");
    QVERIFY(QTest::qWaitFor([this] { return !shown_ || !shown_->isVisible(); }, 30000));
    // Everything the X server had for the program before a move onto a label it was not over.
    auto* label = fixture_->child<QLabel>("lblVolume");
    QVERIFY(xdotool(mouseTo(centreOf(*label))));
    QVERIFY(QTest::qWaitFor([label] { return label->underMouse(); }, 10000));

    QCOMPARE(fixture_->whatTheUserSees(), expected);
    QCOMPARE(jobCount(), jobsBefore + jobs);
    if (jobs > 0) {
        QCOMPARE(scheduler_->jobNames("beta").constLast(), "MES buffer recipe");
    }

    // A single click made afterwards acts: on the list's second entry, leaving the pH field,
    // whose leaving rebuilds the list first.
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(doubleClickInterval_);
    QTest::qWait(doubleClickInterval_ + 100);
    auto* list = fixture_->child<QListWidget>("lstBuffers");
    if (dialog == "message") {
        QVERIFY(xdotool({"type", "6.5"})); // the emptied field leaves no list to choose from
    }
    QVERIFY(xdotool(mouseTo(entryOf(*list, 1)) + QStringList{"click", "1"}));
    QVERIFY(QTest::qWaitFor([list] { return list->currentRow() == 1 && list->hasFocus(); }, 5000));
    QCOMPARE(fixture_->child<QLineEdit>("txtPH")->text(), "6.5");
}

TALOREN_X_SESSION_TEST_MAIN(TestDialogClosingClick, QSize(1280, 1024), session)

#include "tst_dialog_closing_click.moc"
