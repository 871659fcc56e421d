// File > Close and the main window's close button end the running program at once, also after
// the About dialog has been shown and hidden again.

#include "tests/support/main_window_fixture.h"
#include "tests/support/widget_test_main.h"
#include "ui/desktop/qt_desktop.h"

#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>

namespace {

// Runs the application's event loop and checks that it returns 0 with no top-level window left
// visible. A data row picks the way out and whether About was shown and dismissed first. The
// request to end is queued before exec() starts, and a five-second timer makes exec() return 1 if
// nothing else stops the loop, so a program that stays open fails the comparison instead of
// hanging.
enum class End { FileClose, CloseButton };

} // namespace

// Lets QTest carry End as a column type; it has to stand outside the unnamed namespace, at global
// scope.
Q_DECLARE_METATYPE(End)

class TestProgramEnd : public QObject {
    Q_OBJECT

private slots:
    void endsTheProgram_data();
    void endsTheProgram();
};

void TestProgramEnd::endsTheProgram_data() {
    QTest::addColumn<End>("end");
    QTest::addColumn<bool>("aboutShownBefore");
    QTest::newRow("File > Close") << End::FileClose << false;
    QTest::newRow("File > Close with the About dialog hidden") << End::FileClose << true;
    QTest::newRow("close button") << End::CloseButton << false;
    QTest::newRow("close button with the About dialog hidden") << End::CloseButton << true;
}

void TestProgramEnd::endsTheProgram() {
    QFETCH(End, end);
    QFETCH(bool, aboutShownBefore);
    TestSupport::MainWindowFixture fixture;
    Gui::QtDesktop desktop;
    QVERIFY(fixture.open(desktop));
    Gui::FrmMain& window = *fixture.window();

    if (aboutShownBefore) {
        window.findChild<QAction*>(QStringLiteral("HelpAbout"))->trigger();
        QWidget* about = nullptr;
        for (QWidget* candidate : QApplication::topLevelWidgets())
            if (candidate->objectName() == QStringLiteral("frmAbout"))
                about = candidate;
        QVERIFY(about);
        QTRY_VERIFY(!window.isEnabled());
        QTest::mouseClick(about->findChild<QPushButton*>(QStringLiteral("AboutClose")),
                          Qt::LeftButton);
        // about is used again after the click, so dismissing the dialog must hide it and not
        // delete it at once.
        QVERIFY(!about->isVisible());
    }

    QTimer failSafe;
    failSafe.setSingleShot(true);
    connect(&failSafe, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    failSafe.start(5000);
    // An exit requested before exec() runs is lost, so the zero timer delays the action until the
    // loop is turning.
    QTimer::singleShot(0, &window, [&window, end] {
        if (end == End::CloseButton) {
            window.close(); // what the window manager does for the close button
            return;
        }
        QMenuBar* bar = window.menuBar();
        auto* file = window.findChild<QMenu*>(QStringLiteral("file"));
        // The click pops the menu up without blocking, so the entry can be clicked next.
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier,
                          bar->actionGeometry(file->menuAction()).center());
        auto* close = window.findChild<QAction*>(QStringLiteral("FileClose"));
        QTest::mouseClick(file, Qt::LeftButton, Qt::NoModifier,
                          file->actionGeometry(close).center());
    });

    const int result = QApplication::exec();
    failSafe.stop();

    QCOMPARE(result, 0);
    for (QWidget* top : QApplication::topLevelWidgets())
        QVERIFY2(!top->isVisible(), qPrintable(top->objectName() + " still shown"));
    // Nothing was asked on the way out.
    QVERIFY(fixture.watchdog.closed().isEmpty());
}

TALOREN_WIDGET_TEST_MAIN(TestProgramEnd)
#include "tst_program_end.moc"
