// The windows under a real X server with a window manager (Xvfb and openbox, started and ended
// here): a dialog that keeps the main window disabled stays reachable, dialogs are placed alike
// on every showing also when the window manager started after the program, and windows stay on
// the screen. The window manager is driven as a user and a task bar drive it, with xdotool and
// wmctrl.
//
// The screen size comes from TALOREN_TEST_SCREEN (e.g. "800x600", 1600x1200 when unset), and
// TALOREN_MAIN_WINDOW_FITS says whether the main window's designed place lies on that screen
// at the scale the run uses (1 when unset).

#include "tests/support/main_window_fixture.h"
#include "tests/support/recording_printer.h"
#include "tests/support/window_hints.h"
#include "tests/support/x_session.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QWindow>
#include <QtTest>
#include <cmath>

using TestSupport::MainWindowFixture;
using TestSupport::RecordingPrinterList;
using TestSupport::WindowHints;
using TestSupport::XSession;
namespace Motif = TestSupport::Motif;

namespace {

XSession* session = nullptr;

QString windowId(const QWidget& window) {
    return QString::number(window.winId());
}

QRect outer(const QWidget& window) {
    return window.windowHandle()->frameGeometry();
}

QRect available(const QWidget& window) {
    return window.screen()->availableGeometry();
}

// The X windows from bottom to top, as the window manager stacks them.
QStringList stacking() {
    const QString list =
        session->run(QStringLiteral("xprop"),
                     {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
    QStringList ids;
    for (const QString& hex : list.section(u'#', 1).split(u',', Qt::SkipEmptyParts))
        ids << QString::number(hex.trimmed().toULongLong(nullptr, 16));
    return ids;
}

// Counts the activations of a window.
class ActivationCounter final : public QObject {
public:
    explicit ActivationCounter(QWidget& window) { window.installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        count += event->type() == QEvent::WindowActivate ? 1 : 0;
        return false;
    }
};

} // namespace

class TestWindowManager : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void mainWindowAsksForAFixedFrameWithMinimiseAndClose();
    void dialogsAskForAFixedCaptionWithoutButtons_data();
    void dialogsAskForAFixedCaptionWithoutButtons();

    void mainWindowStaysOnTheScreen();
    void dialogNearTheScreenEdgeStaysOnTheScreen_data();
    void dialogNearTheScreenEdgeStaysOnTheScreen();

    void activatingTheMainWindowBringsTheDialogBack_data();
    void activatingTheMainWindowBringsTheDialogBack();
    void minimisedDialogComesBackWithTheProgram_data();
    void minimisedDialogComesBackWithTheProgram();
    void closeRequestOnTheBlockedMainWindow_data();
    void closeRequestOnTheBlockedMainWindow();
    void closeButtonWithoutADialogEndsTheProgram();

    void dialogsPlacedAlikeWhenTheWindowManagerStartedLater_data();
    void dialogsPlacedAlikeWhenTheWindowManagerStartedLater();

private:
    bool openMain();
    QWidget* openDialog(const QString& name);
    void closeDialog(QWidget* dialog);

    std::unique_ptr<MainWindowFixture> fixture_;
    std::unique_ptr<RecordingPrinterList> printers_;
};

void TestWindowManager::init() {
    fixture_ = std::make_unique<MainWindowFixture>();
    printers_ = std::make_unique<RecordingPrinterList>(std::vector<std::string>{"left", "right"});
}

void TestWindowManager::cleanup() {
    fixture_->close();
    QVERIFY2(fixture_->unexpectedModals().isEmpty(), qPrintable(fixture_->unexpectedModals()));
    fixture_.reset();
    printers_.reset();
}

// The main window, shown, active and framed by the window manager.
bool TestWindowManager::openMain() {
    if (!fixture_->open())
        return false;
    fixture_->window()->setPrinters(*printers_);
    QWindow* window = fixture_->window()->windowHandle();
    return QTest::qWaitFor([window] { return !window->frameMargins().isNull(); }, 5000);
}

// Opens a dialog from its menu with real clicks and waits until it is active and framed.
QWidget* TestWindowManager::openDialog(const QString& name) {
    const bool about = name == QStringLiteral("frmAbout");
    QMenuBar* bar = fixture_->window()->menuBar();
    auto* menu = fixture_->child<QMenu>(about ? "Help" : "file");
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier,
                      bar->actionGeometry(menu->menuAction()).center());
    if (!QTest::qWaitFor([menu] { return menu->isVisible(); }, 5000))
        return nullptr;
    auto* item = fixture_->window()->findChild<QAction*>(about ? "HelpAbout" : "filePrint");
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(item).center());
    QWidget* dialog = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == name && top->isVisible())
            dialog = top;
    if (!dialog || !QTest::qWaitFor(
                       [dialog] {
                           return dialog->isActiveWindow() &&
                                  !dialog->windowHandle()->frameMargins().isNull();
                       },
                       5000))
        return nullptr;
    return dialog;
}

void TestWindowManager::closeDialog(QWidget* dialog) {
    const bool about = dialog->objectName() == QStringLiteral("frmAbout");
    auto* button = dialog->findChild<QPushButton*>(about ? "AboutClose" : "cmdCancel");
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_VERIFY(!dialog->isVisible());
    QTRY_VERIFY(fixture_->window()->isActiveWindow());
}

// What the main window asked the window manager for: a size the user cannot change, a
// minimise button, no maximise button, the system menu with its close command, and a task-bar
// button of its own. The window manager may draw more; the request is the program's part.
void TestWindowManager::mainWindowAsksForAFixedFrameWithMinimiseAndClose() {
    QVERIFY(openMain());
    const WindowHints hints = TestSupport::windowHints(fixture_->window()->winId());
    QVERIFY(hints.read);
    QCOMPARE(hints.types.value(0), QStringLiteral("_NET_WM_WINDOW_TYPE_NORMAL"));
    QCOMPARE(hints.transientFor, WId(0));
    QVERIFY(!hints.states.contains(QStringLiteral("_NET_WM_STATE_SKIP_TASKBAR")));
    // The least and the most size are the size it has.
    QCOMPARE(hints.minimumSize.value_or(QSize()), hints.size);
    QCOMPARE(hints.maximumSize.value_or(QSize()), hints.size);

    QVERIFY(hints.asksForDecoration(Motif::Title));
    QVERIFY(hints.asksForDecoration(Motif::Menu));
    QVERIFY(hints.asksForDecoration(Motif::MinimizeButton));
    QVERIFY(!hints.asksForDecoration(Motif::MaximizeButton));
    QVERIFY(hints.asksForFunction(Motif::Minimize));
    QVERIFY(hints.asksForFunction(Motif::Close));
    QVERIFY(!hints.asksForFunction(Motif::Maximize));
}

void TestWindowManager::dialogsAskForAFixedCaptionWithoutButtons_data() {
    QTest::addColumn<QString>("dialog");
    QTest::newRow("About") << "frmAbout";
    QTest::newRow("Print") << "frmPrint";
}

// What About and Print asked for: a caption bar alone, with neither minimise, maximise nor
// close, and so no system menu; a fixed size; and as dialogs of the main window, kept with it
// and left out of the task bar.
void TestWindowManager::dialogsAskForAFixedCaptionWithoutButtons() {
    QFETCH(QString, dialog);
    QVERIFY(openMain());
    QWidget* shown = openDialog(dialog);
    QVERIFY(shown);
    const WindowHints hints = TestSupport::windowHints(shown->winId());
    QVERIFY(hints.read);
    QCOMPARE(hints.types.value(0), QStringLiteral("_NET_WM_WINDOW_TYPE_DIALOG"));
    QCOMPARE(hints.transientFor, fixture_->window()->winId());
    QCOMPARE(hints.minimumSize.value_or(QSize()), hints.size);
    QCOMPARE(hints.maximumSize.value_or(QSize()), hints.size);

    for (const Motif::Function function : {Motif::Minimize, Motif::Maximize, Motif::Close})
        QVERIFY2(!hints.asksForFunction(function), qPrintable(QString::number(function, 16)));
    QVERIFY(hints.asksForDecoration(Motif::Title));
    // A caption alone goes by the functions, the decorations left to the window manager; where
    // decorations are given, they hold no button and no menu.
    if (hints.decorations) {
        for (const Motif::Decoration decoration :
             {Motif::Menu, Motif::MinimizeButton, Motif::MaximizeButton})
            QVERIFY2(!hints.asksForDecoration(decoration),
                     qPrintable(QString::number(decoration, 16)));
    }
    closeDialog(shown);
}

void TestWindowManager::mainWindowStaysOnTheScreen() {
    QVERIFY(openMain());
    Gui::FrmMain* window = fixture_->window();
    const QRect area = available(*window);
    const QRect frame = outer(*window);
    QVERIFY2(area.contains(frame), qPrintable(QString("frame %1,%2 %3x%4 off %5x%6")
                                                  .arg(frame.x())
                                                  .arg(frame.y())
                                                  .arg(frame.width())
                                                  .arg(frame.height())
                                                  .arg(area.width())
                                                  .arg(area.height())));

    // Where the client area's corner was designed to be, and whether the frame fits there.
    const QPoint designed(std::lround(1755 / 15.0), std::lround(5925 / 15.0));
    const QPoint client = window->centralWidget()->mapToGlobal(QPoint(0, 0));
    const QRect designedFrame = frame.translated(designed - client);
    const bool fits = area.contains(designedFrame);
    QCOMPARE(fits, qEnvironmentVariable("TALOREN_MAIN_WINDOW_FITS", "1") == "1");
    if (fits) {
        QCOMPARE(client, designed);
        return;
    }
    // Moved just enough: onto the nearest edge that it overhung, no further.
    QCOMPARE(client.x(), designedFrame.right() > area.right()
                             ? designed.x() - (designedFrame.right() - area.right())
                             : designed.x());
    QCOMPARE(frame.bottom(), area.bottom());
}

void TestWindowManager::dialogNearTheScreenEdgeStaysOnTheScreen_data() {
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("edge");
    QTest::newRow("About, main window at the bottom") << "frmAbout"
                                                      << "bottom";
    QTest::newRow("About, main window at the top") << "frmAbout"
                                                   << "top";
    QTest::newRow("Print, main window in the middle") << "frmPrint"
                                                      << "none";
}

void TestWindowManager::dialogNearTheScreenEdgeStaysOnTheScreen() {
    QFETCH(QString, dialog);
    QFETCH(QString, edge);
    QVERIFY(openMain());
    Gui::FrmMain* window = fixture_->window();
    const QRect area = available(*window);
    QRect frame = outer(*window);
    // The user moves the main window against the edge.
    const int left = area.left() + (area.width() - frame.width()) / 3;
    const int top = edge == "bottom" ? area.bottom() - frame.height() + 1
                    : edge == "top"  ? area.top()
                                     : area.top() + (area.height() - frame.height()) / 2;
    window->windowHandle()->setFramePosition(QPoint(left, top));
    QTRY_COMPARE(outer(*window).topLeft(), QPoint(left, top));
    frame = outer(*window);

    QWidget* shown = openDialog(dialog);
    QVERIFY(shown);
    const QRect placed = outer(*shown);
    QVERIFY(area.contains(placed));
    const auto centred = [](int start, int mainSize, int dialogSize) {
        return static_cast<int>(std::nearbyint(start + (mainSize - dialogSize) / 2.0));
    };
    QCOMPARE(placed.left(), centred(frame.left(), frame.width(), placed.width()));
    const int centredTop = centred(frame.top(), frame.height(), placed.height());
    if (edge == "bottom") {
        QVERIFY(centredTop + placed.height() - 1 > area.bottom()); // it would overhang
        QCOMPARE(placed.bottom(), area.bottom());
    } else if (edge == "top") {
        QVERIFY(centredTop < area.top());
        QCOMPARE(placed.top(), area.top());
    } else {
        QCOMPARE(placed.top(), centredTop);
    }
    closeDialog(shown);
}

void TestWindowManager::activatingTheMainWindowBringsTheDialogBack_data() {
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("how");
    QTest::newRow("About, main window activated") << "frmAbout"
                                                  << "activate";
    QTest::newRow("About, click on the main window") << "frmAbout"
                                                     << "click";
    QTest::newRow("Print, main window activated") << "frmPrint"
                                                  << "activate";
    QTest::newRow("Print, click on the main window") << "frmPrint"
                                                     << "click";
}

void TestWindowManager::activatingTheMainWindowBringsTheDialogBack() {
    QFETCH(QString, dialog);
    QFETCH(QString, how);
    QVERIFY(openMain());
    Gui::FrmMain* window = fixture_->window();
    QWidget* shown = openDialog(dialog);
    QVERIFY(shown);
    QVERIFY(!window->isEnabled());
    ActivationCounter mainActivations(*window);

    if (how == "activate") {
        // As a task bar does it.
        QVERIFY((session->succeeds("xdotool", {"windowactivate", windowId(*window)})));
    } else {
        // A point of the main window the dialog does not cover.
        const QPoint inWindow = window->mapToGlobal(QPoint(5, window->height() - 5));
        QVERIFY(!outer(*shown).contains(inWindow));
        QVERIFY((session->succeeds("xdotool", {"mousemove", QString::number(inWindow.x()),
                                               QString::number(inWindow.y()), "click", "1"})));
    }

    // The window manager did activate the main window; then the dialog came to the front.
    QTRY_VERIFY(mainActivations.count > 0);
    QTRY_VERIFY(shown->isActiveWindow());
    QTest::qWait(200); // room for the main window to stay in front, as it should not
    QVERIFY(shown->isActiveWindow());
    QTRY_VERIFY(stacking().indexOf(windowId(*shown)) > stacking().indexOf(windowId(*window)));
    QVERIFY(!window->isEnabled());
    // The keyboard is the dialog's: Tab moves within it.
    QVERIFY(shown->isAncestorOf(QApplication::focusWidget()));
    closeDialog(shown);
    QVERIFY(window->isEnabled());
}

void TestWindowManager::minimisedDialogComesBackWithTheProgram_data() {
    QTest::addColumn<QString>("dialog");
    QTest::newRow("About") << "frmAbout";
    QTest::newRow("Print") << "frmPrint";
}

void TestWindowManager::minimisedDialogComesBackWithTheProgram() {
    QFETCH(QString, dialog);
    QVERIFY(openMain());
    Gui::FrmMain* window = fixture_->window();
    QWidget* shown = openDialog(dialog);
    QVERIFY(shown);

    // The window manager's minimise, as its button or key sends it.
    QVERIFY((session->succeeds("xdotool", {"windowminimize", windowId(*shown)})));
    QTRY_VERIFY(shown->windowState() & Qt::WindowMinimized);
    QVERIFY(!window->isEnabled()); // minimised, the dialog still keeps the main window

    // The user restores the program from the task bar.
    QVERIFY((session->succeeds("xdotool", {"windowactivate", windowId(*window)})));
    QTRY_VERIFY(!(shown->windowState() & Qt::WindowMinimized));
    QTRY_VERIFY(shown->isActiveWindow());
    QVERIFY(shown->isVisible());
    QVERIFY(!window->isEnabled());
    closeDialog(shown);
}

void TestWindowManager::closeRequestOnTheBlockedMainWindow_data() {
    QTest::addColumn<QString>("dialog");
    QTest::newRow("About") << "frmAbout";
    QTest::newRow("Print") << "frmPrint";
}

void TestWindowManager::closeRequestOnTheBlockedMainWindow() {
    QFETCH(QString, dialog);
    QVERIFY(openMain());
    Gui::FrmMain* window = fixture_->window();
    QWidget* shown = openDialog(dialog);
    QVERIFY(shown);
    // Another window takes the front, then the main window's close button is used.
    QVERIFY((session->succeeds("xdotool", {"windowactivate", windowId(*window)})));
    QVERIFY((session->succeeds("wmctrl", {"-i", "-c", windowId(*window)})));

    QTRY_VERIFY(shown->isActiveWindow());
    QTest::qWait(300); // room for a close that should not come
    QCOMPARE(fixture_->desktop.programEnds, 0);
    QVERIFY(window->isVisible());
    QVERIFY(shown->isVisible());
    closeDialog(shown);
    QCOMPARE(fixture_->desktop.programEnds, 0);
}

void TestWindowManager::closeButtonWithoutADialogEndsTheProgram() {
    QVERIFY(openMain());
    Gui::FrmMain* window = fixture_->window();
    // Also after a dialog was shown and hidden again.
    QWidget* shown = openDialog("frmAbout");
    QVERIFY(shown);
    closeDialog(shown);
    QVERIFY((session->succeeds("wmctrl", {"-i", "-c", windowId(*window)})));
    QTRY_COMPARE(fixture_->desktop.programEnds, 1);
}

void TestWindowManager::dialogsPlacedAlikeWhenTheWindowManagerStartedLater_data() {
    QTest::addColumn<QString>("dialog");
    QTest::newRow("About") << "frmAbout";
    QTest::newRow("Print") << "frmPrint";
}

void TestWindowManager::dialogsPlacedAlikeWhenTheWindowManagerStartedLater() {
    QFETCH(QString, dialog);
    // As after a window manager's restart: the program's window is up before it.
    session->stopWindowManager();
    const bool opened = fixture_->open();
    const bool restarted = session->startWindowManager();
    QVERIFY(opened);
    QVERIFY(restarted);
    Gui::FrmMain* window = fixture_->window();
    window->setPrinters(*printers_);
    const QStringList frameExtents{"-id", windowId(*window), "_NET_FRAME_EXTENTS"};
    QTRY_VERIFY(session->run("xprop", frameExtents).contains("CARDINAL"));
    session->run("xdotool", {"windowactivate", "--sync", windowId(*window)});
    QTRY_VERIFY(window->isActiveWindow());

    QList<QRect> places;
    for (int showing = 1; showing <= 3; ++showing) {
        QWidget* shown = openDialog(dialog);
        QVERIFY2(shown, qPrintable(QString("showing %1").arg(showing)));
        places << outer(*shown);
        // Centred by frames, to the pixel, within the rounding of a half.
        const QRect main = outer(*window);
        QVERIFY2(std::abs((places.back().center() - main.center()).x()) <= 1 &&
                     std::abs((places.back().center() - main.center()).y()) <= 1,
                 qPrintable(QString("showing %1 at %2,%3 over %4,%5")
                                .arg(showing)
                                .arg(places.back().x())
                                .arg(places.back().y())
                                .arg(main.x())
                                .arg(main.y())));
        closeDialog(shown);
    }
    QCOMPARE(places.at(1), places.at(0));
    QCOMPARE(places.at(2), places.at(0));
}

namespace {

// The screen the test's session has, from TALOREN_TEST_SCREEN ("800x600"; 1600x1200 when unset).
QSize testScreen() {
    const QString screen = qEnvironmentVariable("TALOREN_TEST_SCREEN", "1600x1200");
    return QSize(screen.section(u'x', 0, 0).toInt(), screen.section(u'x', 1, 1).toInt());
}

} // namespace

TALOREN_X_SESSION_TEST_MAIN(TestWindowManager, testScreen(), session)

#include "tst_window_manager.moc"
