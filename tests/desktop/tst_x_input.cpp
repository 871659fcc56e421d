// Input that only a real X server brings, under Xvfb with openbox (started and ended here):
// dead keys composed by Qt's compose input method, double-clicks, the X selection pasted with
// the middle button or Ctrl+Shift+Insert, and a real drag with the mouse from the recipe box onto
// a field. The keys and the mouse come from xdotool; the keyboard is the US international
// layout, whose apostrophe, quote and circumflex are dead keys.

#include "tests/support/main_window_fixture.h"
#include "tests/support/recording_printer.h"
#include "tests/support/x_input.h"
#include "tests/support/x_session.h"

#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSet>
#include <QTextCursor>
#include <QTimer>
#include <QtTest>

using TestSupport::MainWindowFixture;
using TestSupport::RecordingPrinterList;
using TestSupport::XSession;

namespace {

using TestSupport::centreOf;

// xdotool run while the program goes on taking its events, as it does while a user works the
// mouse and the keyboard; the last events reach the program before the test looks.
bool xdotool(const QStringList& commands) {
    const bool succeeded = TestSupport::xdotool(commands);
    QTest::qWait(300);
    return succeeded;
}

// The pointer moved there, and resting a moment, as a user's hand does.
QStringList mouseTo(QPoint at) {
    return TestSupport::mouseTo(at) + QStringList{"sleep", "0.1"};
}

// A point over the character at `index` of a field's text, on the screen.
QPoint overCharacter(QLineEdit& field, int index) {
    const int keep = field.cursorPosition();
    field.setCursorPosition(index);
    const int left = field.inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    field.setCursorPosition(index + 1);
    const int right = field.inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    field.setCursorPosition(keep);
    return field.mapToGlobal(QPoint((left + right) / 2, field.height() / 2));
}

} // namespace

class TestXInput : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void deadKeysTypeOnlyWhatTheFilterPasses_data();
    void deadKeysTypeOnlyWhatTheFilterPasses();
    void doubleClickSelectsTheWholeNumber_data();
    void doubleClickSelectsTheWholeNumber();
    void selectionPastesWithoutItsLineBreak_data();
    void selectionPastesWithoutItsLineBreak();
    void dragFromTheRecipeBoxChangesNoField();

private:
    // The main window's field of that name, or the Print dialog's copies field, opened with
    // File > Print; focused by a click, its text selected.
    QLineEdit* focusField(const QString& name);

    std::unique_ptr<MainWindowFixture> fixture_;
    std::unique_ptr<RecordingPrinterList> printers_;
};

void TestXInput::init() {
    fixture_ = std::make_unique<MainWindowFixture>();
    printers_ = std::make_unique<RecordingPrinterList>(std::vector<std::string>{"bench"});
    QVERIFY(fixture_->open());
    fixture_->window()->setPrinters(*printers_);
    QWindow* window = fixture_->window()->windowHandle();
    QVERIFY(QTest::qWaitFor([window] { return !window->frameMargins().isNull(); }, 5000));
}

void TestXInput::cleanup() {
    fixture_->close();
    QVERIFY2(fixture_->unexpectedModals().isEmpty(), qPrintable(fixture_->unexpectedModals()));
    fixture_.reset();
    printers_.reset();
}

QLineEdit* TestXInput::focusField(const QString& name) {
    if (name != QLatin1String("txtCopies")) {
        auto* field = fixture_->child<QLineEdit>(qPrintable(name));
        if (!xdotool(mouseTo(centreOf(*field)) + QStringList{"click", "1", "key", "ctrl+a"}))
            return nullptr;
        return QApplication::focusWidget() == field ? field : nullptr;
    }
    QMenuBar* bar = fixture_->window()->menuBar();
    auto* file = fixture_->child<QMenu>("file");
    const QPoint fileAt = bar->mapToGlobal(bar->actionGeometry(file->menuAction()).center());
    if (!xdotool(mouseTo(fileAt) + QStringList{"click", "1"}) ||
        !QTest::qWaitFor([file] { return file->isVisible(); }, 5000))
        return nullptr;
    auto* print = fixture_->window()->findChild<QAction*>("filePrint");
    if (!xdotool(mouseTo(file->mapToGlobal(file->actionGeometry(print).center())) +
                 QStringList{"click", "1"}))
        return nullptr;
    QWidget* dialog = visibleWindow("frmPrint");
    if (!dialog || !QTest::qWaitFor([dialog] { return dialog->isActiveWindow(); }, 5000))
        return nullptr;
    auto* field = dialog->findChild<QLineEdit*>("txtCopies");
    if (!xdotool(mouseTo(centreOf(*field)) + QStringList{"click", "1", "key", "ctrl+a"}))
        return nullptr;
    return QApplication::focusWidget() == field ? field : nullptr;
}

void TestXInput::deadKeysTypeOnlyWhatTheFilterPasses_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("keys"); // after End
    QTest::addColumn<QString>("shown");

    // e acute, a diaeresis and superscript one, and a digit after them.
    const QStringList deadKeys{"dead_acute", "e", "dead_diaeresis", "a", "dead_circumflex",
                               "1",          "5"};
    QTest::newRow("pH") << "txtPH"
                        << "6.5" << deadKeys << "6.55";
    QTest::newRow("concentration") << "txtConc"
                                   << "50" << deadKeys << "505";
    QTest::newRow("volume") << "txtVolume"
                            << "10" << deadKeys << "105";
    QTest::newRow("copies") << "txtCopies"
                            << "1" << deadKeys << "15";
    // The same keys not dead pass as ever.
    QTest::newRow("pH: the decimal mark and digits") << "txtPH"
                                                     << "6" << QStringList{"period", "2"} << "6.2";
}

void TestXInput::deadKeysTypeOnlyWhatTheFilterPasses() {
    QFETCH(QString, name);
    QFETCH(QString, typed);
    QFETCH(QStringList, keys);
    QFETCH(QString, shown);
    QLineEdit* field = focusField(name);
    QVERIFY(field);
    QVERIFY(xdotool({"type", "--delay", "50", typed}));
    QCOMPARE(field->text(), typed);

    QVERIFY(xdotool(QStringList{"key", "--delay", "80", "End"} + keys));
    QCOMPARE(field->text(), shown);
}

void TestXInput::doubleClickSelectsTheWholeNumber_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("typed");
    QTest::newRow("pH 7.5") << "txtPH"
                            << "7.5";
    QTest::newRow("concentration 12.5") << "txtConc"
                                        << "12.5";
}

void TestXInput::doubleClickSelectsTheWholeNumber() {
    QFETCH(QString, name);
    QFETCH(QString, typed);
    QLineEdit* field = focusField(name);
    QVERIFY(field);
    QVERIFY(xdotool({"type", "--delay", "50", typed}));
    QVERIFY(xdotool(mouseTo(overCharacter(*field, 0)) +
                    QStringList{"click", "--repeat", "2", "--delay", "80", "1"}));
    QCOMPARE(field->selectedText(), typed);
    QVERIFY(xdotool({"type", "--delay", "50", "4"}));
    QCOMPARE(field->text(), QStringLiteral("4"));
}

// A value selected in a terminal or a spreadsheet, line break and all, pasted from the X selection
// with the middle button or Ctrl+Shift+Insert.
void TestXInput::selectionPastesWithoutItsLineBreak_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("paste");
    QTest::newRow("volume, middle button") << "txtVolume" << QStringList{"click", "2"};
    QTest::newRow("pH, Ctrl+Shift+Insert") << "txtPH" << QStringList{"key", "ctrl+shift+Insert"};
    QTest::newRow("copies, middle button") << "txtCopies" << QStringList{"click", "2"};
}

void TestXInput::selectionPastesWithoutItsLineBreak() {
    QFETCH(QString, name);
    QFETCH(QStringList, paste);
    QLineEdit* field = focusField(name);
    QVERIFY(field);
    QVERIFY(xdotool({"key", "BackSpace"}));
    QVERIFY(QGuiApplication::clipboard()->supportsSelection());
    QGuiApplication::clipboard()->setText("25\n", QClipboard::Selection);
    QVERIFY(xdotool(mouseTo(centreOf(*field)) + paste));
    QCOMPARE(field->text(), QStringLiteral("25"));
}

// The recipe's "100" dragged onto the volume field with the mouse: the field takes nothing, the
// recipe box starts no drag, and the window takes keys afterwards.
void TestXInput::dragFromTheRecipeBoxChangesNoField() {
    fixture_->enter("7", "50", "100");
    auto* box = fixture_->child<QPlainTextEdit>("txtRecipe");
    auto* volume = fixture_->child<QLineEdit>("txtVolume");
    const QString recipe = box->toPlainText();
    const qsizetype at = recipe.indexOf(QStringLiteral("100 ml"));
    QVERIFY(at >= 0);
    QTextCursor cursor(box->document());
    cursor.setPosition(int(at) + 1);
    const QPoint onNumber = box->viewport()->mapToGlobal(box->cursorRect(cursor).center());
    const QPoint onField = centreOf(*volume);

    // Any drag that starts is seen, and ended after a while, so that the test sees it instead
    // of waiting in it.
    QSet<QDrag*> drags;
    QTimer watcher;
    connect(&watcher, &QTimer::timeout, [&drags] {
        for (QWidget* top : QApplication::topLevelWidgets())
            for (QDrag* drag : top->findChildren<QDrag*>())
                drags.insert(drag);
    });
    watcher.start(50);
    QTimer ender;
    connect(&ender, &QTimer::timeout, [] { QDrag::cancel(); });
    ender.start(5000);

    QVERIFY(xdotool(mouseTo(onNumber) +
                    QStringList{"click", "--repeat", "2", "--delay", "80", "1", "sleep", "0.8"}));
    QCOMPARE(box->textCursor().selectedText(), QStringLiteral("100"));
    QStringList drag = mouseTo(onNumber) + QStringList{"mousedown", "1", "sleep", "0.2"};
    for (int step = 1; step <= 6; ++step)
        drag += mouseTo(onNumber + (onField - onNumber) * step / 6);
    drag += mouseTo(onField + QPoint(2, 0)) + QStringList{"sleep", "0.3", "mouseup", "1"};
    QVERIFY(xdotool(drag));
    QTest::qWait(1000); // room for a second drag that should not come

    QCOMPARE(volume->text(), QStringLiteral("100"));
    QCOMPARE(box->toPlainText(), recipe);
    QCOMPARE(drags.size(), 0);
    QVERIFY(fixture_->window()->isActiveWindow());
    // The keyboard is the window's: a click into the pH field, a new value and Tab.
    auto* pH = fixture_->child<QLineEdit>("txtPH");
    QVERIFY(
        xdotool(mouseTo(centreOf(*pH)) + QStringList{"click", "1", "key", "ctrl+a", "type", "8"}));
    QVERIFY(xdotool({"key", "Tab"}));
    QCOMPARE(pH->text(), QStringLiteral("8.0"));
    QCOMPARE(QApplication::focusWidget(), fixture_->child<QLineEdit>("txtConc"));
    QVERIFY(fixture_->desktop.messages.isEmpty());
}

int main(int argc, char** argv) {
    XSession x;
    if (!x.start(QSize(1600, 1200)))
        return 1;
    // Dead keys on the apostrophe, the quote and the circumflex, composed by Qt's own input
    // method whatever the environment asks for.
    if (!x.succeeds("setxkbmap", {"-layout", "us", "-variant", "intl"})) {
        qWarning("setxkbmap could not set the US international layout");
        return 1;
    }
    qputenv("QT_IM_MODULE", "compose");
    QApplication application(argc, argv);
    TestXInput test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_x_input.moc"
