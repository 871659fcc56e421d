// The dialogs' showings under a real X server with a window manager (Xvfb and openbox, started and
// ended here), typed at with xdotool through the X server as a user types, with the program's own
// message boxes: every showing of the Print dialog starts on the printer list with one copy, one
// no-printer message comes per File > Print, each message opens centred over its window, and a
// field is as the user left it when a dialog or a message gives the keyboard back.

#include "tests/support/find_control.h"
#include "tests/support/main_window_fixture.h"
#include "tests/support/recording_printer.h"
#include "tests/support/window_hints.h"
#include "tests/support/x_session.h"
#include "ui/desktop/qt_desktop.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QWindow>
#include <QtTest>
#include <algorithm>
#include <cstdlib>

using TestSupport::MainWindowFixture;
using TestSupport::RecordingPrinterList;
using TestSupport::XSession;

namespace {

XSession* session = nullptr;

// A window with its frame where the X server has it: the client area's corner and size, and the
// frame's widths as the window manager announced them; a null rectangle while it has not framed
// the window.
QRect frameOnScreen(const QWidget& window) {
    const QString id = QString::number(window.winId());
    const QString info = session->run("xwininfo", {"-id", id});
    const auto value = [&info](const char* label) {
        const QRegularExpression line(QStringLiteral("%1:\\s*(-?\\d+)").arg(label));
        return line.match(info).captured(1).toInt();
    };
    const QRect client(value("Absolute upper-left X"), value("Absolute upper-left Y"),
                       value("Width"), value("Height"));
    // "_NET_FRAME_EXTENTS(CARDINAL) = left, right, top, bottom"
    const QStringList extents =
        session->run("xprop", {"-id", id, "_NET_FRAME_EXTENTS"}).section(u'=', 1).split(u',');
    if (extents.size() != 4)
        return {};
    return client.marginsAdded(
        QMargins(extents[0].toInt(), extents[2].toInt(), extents[1].toInt(), extents[3].toInt()));
}

// Where the first message box that comes opens, once the window manager has framed it, and
// over which window; then its OK is pressed. Its checks run from a timer, as the message's own
// event loop runs inside the key press that brings it.
class MessagePlacement : public QObject {
public:
    MessagePlacement() {
        timer_.setInterval(20);
        connect(&timer_, &QTimer::timeout, this, &MessagePlacement::check);
        timer_.start();
    }

    bool seen() const { return !text.isEmpty(); }

    QString text;
    QString owner; // the objectName of the window it is owned by
    QRect frame;
    QRect ownerFrame;

private:
    void check() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || seen())
            return;
        if (!waited_.isValid())
            waited_.start();
        const QWindow* native = box->windowHandle();
        const QRect placed = native && native->isExposed() ? frameOnScreen(*box) : QRect();
        if (placed.isNull() && !waited_.hasExpired(10000))
            return;
        text = box->text();
        frame = placed;
        if (const QWidget* parent = box->parentWidget()) {
            owner = parent->window()->objectName();
            ownerFrame = frameOnScreen(*parent->window());
        }
        box->button(QMessageBox::Ok)->click();
    }

    QTimer timer_;
    QElapsedTimer waited_; // since the box came
};

} // namespace

class TestDialogShowings : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void eachPrintShowingStartsOnThePrinterList_data();
    void eachPrintShowingStartsOnThePrinterList();
    void oneNoPrinterMessagePerPrint_data();
    void oneNoPrinterMessagePerPrint();
    void aDialogLeavesTheFieldAsItFoundIt_data();
    void aDialogLeavesTheFieldAsItFoundIt();
    void aMessageGivesTheKeyboardBackToItsField_data();
    void aMessageGivesTheKeyboardBackToItsField();
    void aHiddenDialogActivatedLateLeavesTheKeyboardWithTheMainWindow_data();
    void aHiddenDialogActivatedLateLeavesTheKeyboardWithTheMainWindow();
    void aMessageOpensCentredOverItsWindow_data();
    void aMessageOpensCentredOverItsWindow();

private:
    // Keys through the X server to the window that has the keyboard, in xdotool's names.
    bool type(const QString& keys);
    // True once the X server sends the keys to the main window, as a user sees it take them.
    bool mainHasTheKeyboard() const;
    // File > Print or Help > About by their access keys, once the main window has the keyboard.
    bool chooseByKeys(const char* dialog);
    // The same; the dialog once it is active, else none.
    QWidget* openByKeys(const char* dialog);
    bool listHasFocus(const QWidget& dialog) const;
    QStringList messages() const { return fixture_->watchdog.closedTexts(); }

    Gui::QtDesktop desktop_; // real message boxes, each with its own event loop
    std::unique_ptr<MainWindowFixture> fixture_;
    std::unique_ptr<RecordingPrinterList> printers_;
};

void TestDialogShowings::init() {
    fixture_ = std::make_unique<MainWindowFixture>();
    printers_ = std::make_unique<RecordingPrinterList>(std::vector<std::string>{"left", "right"});
    QVERIFY(fixture_->open(desktop_));
    fixture_->window()->setPrinters(*printers_);
    QWindow* window = fixture_->window()->windowHandle();
    QVERIFY(QTest::qWaitFor([window] { return !window->frameMargins().isNull(); }, 5000));
    // The window manager hands the main window the keyboard, as at the program's start.
    QVERIFY(session->succeeds(
        "xdotool", {"windowactivate", "--sync", QString::number(fixture_->window()->winId())}));
    QTRY_VERIFY(fixture_->window()->isActiveWindow());
}

void TestDialogShowings::cleanup() {
    fixture_->close();
    fixture_.reset();
    printers_.reset();
}

bool TestDialogShowings::type(const QString& keys) {
    for (const QString& key : keys.split(u' ', Qt::SkipEmptyParts)) {
        if (!session->succeeds("xdotool", {"key", "--clearmodifiers", key}))
            return false;
        QCoreApplication::processEvents();
    }
    return true;
}

bool TestDialogShowings::mainHasTheKeyboard() const {
    const QString id = QString::number(fixture_->window()->winId());
    return QTest::qWaitFor(
        [&] {
            return fixture_->window()->isActiveWindow() &&
                   session->run("xdotool", {"getwindowfocus"}).trimmed() == id;
        },
        5000);
}

bool TestDialogShowings::chooseByKeys(const char* dialog) {
    const bool about = QByteArray(dialog) == "frmAbout";
    if (!mainHasTheKeyboard() || !type(about ? "alt+h" : "alt+f")) {
        return false;
    }
    auto* menu = fixture_->child<QMenu>(about ? "Help" : "file");
    return QTest::qWaitFor([menu] { return menu->isVisible(); }, 5000) && type(about ? "a" : "p");
}

QWidget* TestDialogShowings::openByKeys(const char* dialog) {
    if (!chooseByKeys(dialog)) {
        return nullptr;
    }
    QWidget* shown = nullptr;
    const bool active = QTest::qWaitFor(
        [&] {
            shown = visibleWindow(dialog);
            return shown && shown->isActiveWindow();
        },
        5000);
    return active ? shown : nullptr;
}

bool TestDialogShowings::listHasFocus(const QWidget& dialog) const {
    auto* list = dialog.findChild<QComboBox*>("cmbPrinter");
    QWidget* focus = QApplication::focusWidget();
    return focus && (focus == list || focus->parentWidget() == list);
}

void TestDialogShowings::eachPrintShowingStartsOnThePrinterList_data() {
    QTest::addColumn<QString>("ending"); // the keys that end the first two showings
    QTest::addColumn<bool>("queueStopped");
    QTest::newRow("Tab, 1, Enter prints one copy") << "Tab 1 Return" << false;
    QTest::newRow("Tab, 5, Escape in the copies field") << "Tab 5 Escape" << false;
    QTest::newRow("Enter, refused by a stopped queue") << "Return" << true;
    QTest::newRow("Tab, 3, Enter, refused by a stopped queue") << "Tab 3 Return" << true;
}

void TestDialogShowings::eachPrintShowingStartsOnThePrinterList() {
    QFETCH(QString, ending);
    QFETCH(bool, queueStopped);
    fixture_->enter("7", "50", "100");
    int printed = 0;
    for (int showing = 1; showing <= 3; ++showing) {
        const QString label = QStringLiteral("showing %1").arg(showing);
        QWidget* dialog = openByKeys("frmPrint");
        QVERIFY2(dialog, qPrintable(label));
        QTRY_VERIFY2(listHasFocus(*dialog), qPrintable(label));
        auto* copies = dialog->findChild<QLineEdit*>("txtCopies");
        QCOMPARE(copies->text(), QStringLiteral("1"));
        if (showing == 3) {
            // Tab selects the 1, and a typed digit replaces it.
            QVERIFY(type("Tab 2 Return"));
            QTRY_VERIFY(!dialog->isVisible());
            QCOMPARE(printers_->current().documents().size(), std::size_t{2});
            break;
        }
        if (queueStopped)
            printers_->current().refuseFromDocument(1, "the queue is stopped");
        QVERIFY(type(ending));
        QTRY_VERIFY2(!dialog->isVisible(), qPrintable(label));
        printed += queueStopped ? 0 : static_cast<int>(printers_->current().documents().size());
        QTRY_VERIFY(fixture_->window()->isActiveWindow());
    }
    QCOMPARE(messages().size(), queueStopped ? 2 : 0);
    QCOMPARE(printed, ending.contains("Return") && !queueStopped ? 2 : 0);
    fixture_->watchdog.clear();
}

void TestDialogShowings::oneNoPrinterMessagePerPrint_data() {
    QTest::addColumn<QString>("ending"); // the keys that end the showing with printers
    QTest::newRow("Escape in the printer list") << "Escape";
    QTest::newRow("Tab, Tab, Enter on Cancel") << "Tab Tab Return";
    QTest::newRow("Shift+Tab, Enter on Print") << "shift+Tab Return";
}

void TestDialogShowings::oneNoPrinterMessagePerPrint() {
    QFETCH(QString, ending);
    fixture_->enter("7", "50", "100");
    QWidget* dialog = openByKeys("frmPrint");
    QVERIFY(dialog);
    QTRY_VERIFY(listHasFocus(*dialog));
    QVERIFY(type(ending));
    QTRY_VERIFY(!dialog->isVisible());
    QTRY_VERIFY(fixture_->window()->isActiveWindow());
    printers_->setInstalled({}); // every queue removed

    for (int print = 1; print <= 2; ++print) {
        fixture_->watchdog.clear();
        QVERIFY(chooseByKeys("frmPrint"));
        QTRY_COMPARE(messages().size(), 1);
        QTRY_VERIFY(!visibleWindow("frmPrint"));
        QTRY_VERIFY(fixture_->window()->isActiveWindow());
        QTest::qWait(300); // room for a second message that must not come
        QCOMPARE(messages(), QStringList{QStringLiteral("No Printer installed to this computer")});
        // It came with the dialog's activation, over the dialog: not before the window manager
        // had put the dialog on the screen, where the dialog could then cover it.
        QCOMPARE(fixture_->watchdog.closed().front().owner, QStringLiteral("frmPrint"));
        QVERIFY(fixture_->window()->isEnabled());
    }
    fixture_->watchdog.clear();
}

void TestDialogShowings::aDialogLeavesTheFieldAsItFoundIt_data() {
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("closing"); // keys that close it; none for the message
    QTest::newRow("About, OK by Enter") << "frmAbout"
                                        << "Return";
    QTest::newRow("About, OK by Space") << "frmAbout"
                                        << "space";
    QTest::newRow("Print, Escape") << "frmPrint"
                                   << "Escape";
    QTest::newRow("Print, Tab Tab Enter on Cancel") << "frmPrint"
                                                    << "Tab Tab Return";
    QTest::newRow("Print with no printer installed: the message") << "frmPrint"
                                                                  << "";
}

void TestDialogShowings::aDialogLeavesTheFieldAsItFoundIt() {
    QFETCH(QString, dialog);
    QFETCH(QString, closing);
    fixture_->enter("7", "50", "100");
    auto* pH = fixture_->child<QLineEdit>("txtPH");
    QVERIFY(type("Tab")); // from the list round to the pH field
    QTRY_COMPARE(QApplication::focusWidget(), pH);
    QCOMPARE(pH->selectedText(), QStringLiteral("7.0"));

    if (closing.isEmpty()) {
        printers_->setInstalled({});
        QVERIFY(chooseByKeys("frmPrint"));
        QTRY_COMPARE(messages().size(), 1);
        QTRY_VERIFY(!visibleWindow("frmPrint"));
    } else {
        QWidget* shown = openByKeys(qPrintable(dialog));
        QVERIFY(shown);
        QVERIFY(!fixture_->window()->isEnabled());
        QVERIFY(type(closing));
        QTRY_VERIFY(!shown->isVisible());
    }
    QVERIFY(mainHasTheKeyboard());
    QTRY_COMPARE(QApplication::focusWidget(), pH);
    QCOMPARE(pH->selectedText(), QStringLiteral("7.0"));
    QVERIFY(type("5"));
    QTRY_COMPARE(pH->text(), QStringLiteral("5"));
    fixture_->watchdog.clear();
}

void TestDialogShowings::aMessageGivesTheKeyboardBackToItsField_data() {
    QTest::addColumn<QString>("dialog"); // where the field is: the main window or this dialog
    QTest::addColumn<QString>("keys");   // into the field, up to the key that checks it
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("left"); // the field's text once the message is closed
    QTest::newRow("pH out of range, left by Tab") << ""
                                                  << "1 4 Tab"
                                                  << "txtPH"
                                                  << "Please Enter a numeric value between 1 and 13"
                                                  << "";
    QTest::newRow("concentration out of range, left by Enter")
        << ""
        << "Tab 3 0 0 Return"
        << "txtConc"
        << "Please Enter a numeric value between 1 and 250"
        << "";
    QTest::newRow("too many copies, Print by Enter")
        << "frmPrint"
        << "Tab 3 0 0 Return"
        << "txtCopies"
        << "At most 255 copies can be printed at a time."
        << "300";
}

void TestDialogShowings::aMessageGivesTheKeyboardBackToItsField() {
    QFETCH(QString, dialog);
    QFETCH(QString, keys);
    QFETCH(QString, field);
    QFETCH(QString, message);
    QFETCH(QString, left);
    QWidget* window = fixture_->window();
    if (!dialog.isEmpty()) {
        fixture_->enter("7", "50", "100");
        window = openByKeys(qPrintable(dialog));
        QVERIFY(window);
    }
    auto* checked = window->findChild<QLineEdit*>(field);
    QVERIFY(checked);
    QVERIFY(type(keys));
    QTRY_COMPARE(messages(), QStringList{message});
    // The window keeps the keyboard, in the field the check put it back to, and typing goes on
    // there at once.
    const QString id = QString::number(window->winId());
    QTRY_VERIFY(window->isActiveWindow() &&
                session->run("xdotool", {"getwindowfocus"}).trimmed() == id);
    QTRY_COMPARE(QApplication::focusWidget(), checked);
    QCOMPARE(checked->text(), left);
    QVERIFY(type("8"));
    QTRY_COMPARE(checked->text(), QStringLiteral("8"));
    if (!dialog.isEmpty())
        QVERIFY(type("Escape"));
    fixture_->watchdog.clear();
}

void TestDialogShowings::aHiddenDialogActivatedLateLeavesTheKeyboardWithTheMainWindow_data() {
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("closing");
    QTest::newRow("About, OK by Enter") << "frmAbout"
                                        << "Return";
    QTest::newRow("Print, Escape") << "frmPrint"
                                   << "Escape";
}

void TestDialogShowings::aHiddenDialogActivatedLateLeavesTheKeyboardWithTheMainWindow() {
    QFETCH(QString, dialog);
    QFETCH(QString, closing);
    fixture_->enter("7", "50", "100");
    auto* pH = fixture_->child<QLineEdit>("txtPH");
    QVERIFY(type("Tab"));
    QTRY_COMPARE(QApplication::focusWidget(), pH);
    QWidget* shown = openByKeys(qPrintable(dialog));
    QVERIFY(shown);
    QVERIFY(type(closing));
    QTRY_VERIFY(!shown->isVisible());
    QVERIFY(mainHasTheKeyboard());

    // A request to activate the dialog that reaches the program only after the hide, as one
    // asked for just before it does: Qt reads it as the dialog's activation, while the window
    // manager ignores it for a window it no longer manages and leaves the keyboard where it is.
    QSignalSpy focusWindows(qGuiApp, &QGuiApplication::focusWindowChanged);
    TestSupport::requestActivation(shown->winId());
    QWindow* hidden = shown->windowHandle();
    QTRY_VERIFY(
        std::any_of(focusWindows.cbegin(), focusWindows.cend(), [hidden](const auto& change) {
            return change.at(0).template value<QWindow*>() == hidden;
        }));
    QVERIFY(mainHasTheKeyboard());
    QTRY_COMPARE(QApplication::focusWidget(), pH);
    QVERIFY(type("5"));
    QTRY_COMPARE(pH->text(), QStringLiteral("5"));
    fixture_->watchdog.clear();
}

void TestDialogShowings::aMessageOpensCentredOverItsWindow_data() {
    QTest::addColumn<QString>("dialog"); // the window the keys go to: the main window or this
    QTest::addColumn<QString>("setup");  // "no printer", "queue stopped" or nothing
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("message");
    QTest::newRow("pH out of range, left by Tab")
        << ""
        << ""
        << "Tab 1 4 Tab"
        << "Please Enter a numeric value between 1 and 13";
    QTest::newRow("concentration out of range, left by Enter")
        << ""
        << ""
        << "Tab Tab 3 0 0 Return"
        << "Please Enter a numeric value between 1 and 250";
    QTest::newRow("no printer installed, File > Print") << "frmPrint"
                                                        << "no printer"
                                                        << ""
                                                        << "No Printer installed to this computer";
    QTest::newRow("too many copies, Print by Enter")
        << "frmPrint"
        << ""
        << "Tab 3 0 0 Return"
        << "At most 255 copies can be printed at a time.";
    QTest::newRow("too many copies, Tab to Print, Space")
        << "frmPrint"
        << ""
        << "Tab 9 9 9 Tab Tab space"
        << "At most 255 copies can be printed at a time.";
    QTest::newRow("the print refused by a stopped queue, Print by Enter")
        << "frmPrint"
        << "queue stopped"
        << "Return"
        << "The recipe could not be printed on \"left\": the queue is stopped.";
}

void TestDialogShowings::aMessageOpensCentredOverItsWindow() {
    QFETCH(QString, dialog);
    QFETCH(QString, setup);
    QFETCH(QString, keys);
    QFETCH(QString, message);
    fixture_->enter("7", "50", "100");
    fixture_->watchdog.setAnswering(false);
    MessagePlacement placement;
    if (setup == "no printer")
        printers_->setInstalled({});
    if (dialog.isEmpty()) {
        QVERIFY(mainHasTheKeyboard());
        QVERIFY(type(keys));
    } else if (keys.isEmpty()) {
        QVERIFY(chooseByKeys(qPrintable(dialog))); // the message comes as the dialog shows
    } else {
        QWidget* shown = openByKeys(qPrintable(dialog));
        QVERIFY(shown);
        QTRY_VERIFY(listHasFocus(*shown));
        if (setup == "queue stopped")
            printers_->current().refuseFromDocument(1, "the queue is stopped");
        QVERIFY(type(keys));
    }
    QTRY_VERIFY(placement.seen());
    fixture_->watchdog.setAnswering(true);
    QCOMPARE(placement.text, message);
    QCOMPARE(placement.owner, dialog.isEmpty() ? QStringLiteral("frmMain") : dialog);
    QVERIFY2(!placement.frame.isNull(), "the window manager never framed the message");
    // Centred by frames, to the pixel, within the rounding of a half.
    const QPoint offCentre = placement.frame.center() - placement.ownerFrame.center();
    QVERIFY2(std::abs(offCentre.x()) <= 1 && std::abs(offCentre.y()) <= 1,
             qPrintable(QStringLiteral("the message's frame %1,%2 %3x%4 over %5,%6 %7x%8")
                            .arg(placement.frame.x())
                            .arg(placement.frame.y())
                            .arg(placement.frame.width())
                            .arg(placement.frame.height())
                            .arg(placement.ownerFrame.x())
                            .arg(placement.ownerFrame.y())
                            .arg(placement.ownerFrame.width())
                            .arg(placement.ownerFrame.height())));
    if (auto* shown = visibleWindow("frmPrint")) {
        QVERIFY(type("Escape"));
        QTRY_VERIFY(!shown->isVisible());
    }
    fixture_->watchdog.clear();
}

TALOREN_X_SESSION_TEST_MAIN(TestDialogShowings, QSize(1600, 1200), session)

#include "tst_dialog_showings.moc"
