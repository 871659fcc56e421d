// The windows on a scaled screen. Run once per QT_SCALE_FACTOR (1, 1.5, 2): the designed twips
// sizes stay the same in logical pixels and grow with the factor in device pixels, no caption
// is cut off, and the window icon has a picture drawn for the screen's resolution.
#include "tests/support/main_window_fixture.h"
#include "tests/support/recording_printer.h"
#include "tests/support/widget_test_main.h"
#include "ui/windows/frm_print.h"
#include "ui/windows/print_host.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>
#include <QWindow>
#include <QtMath>
#include <memory>

namespace {

// Neither call has an effect, so a Print dialog built on this host starts no recipe and does not
// disable the main window; the tests here only show it and measure it.
class QuietPrintHost final : public Gui::PrintHost {
public:
    void PrintRecipe(std::uint8_t) override {}
    void setMainEnabled(bool) override {}
};

// Turns designed twips into logical pixels: the main window's 5640 x 3885 become 376 x 259. The
// sizes in the data rows all divide exactly, so no rounding enters the comparison.
constexpr int twipsPerPixel = 15;

QString describe(const QRect& r) {
    return QStringLiteral("%1x%2 at %3,%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
}

// Where a widget's text is drawn, in its own coordinates, and the room it has there.
struct TextBox {
    QRect room;
    QRect text;
};

// Measures the caption as a single line of plain text in the label's own font; wrapped or rich
// text would need another measure.
TextBox labelText(const QLabel& label) {
    const QRect room = label.contentsRect().adjusted(label.margin(), label.margin(),
                                                     -label.margin(), -label.margin());
    const QFontMetrics metrics(label.font());
    const QSize needed(metrics.horizontalAdvance(label.text()), metrics.height());
    // alignedRect does not clip to the room, and the checks depend on that: a centred text 120
    // wide in a room 100 wide starts 10 to the left of it, so contains() fails.
    return {room, QStyle::alignedRect(label.layoutDirection(), label.alignment(), needed, room)};
}

TextBox buttonText(const QPushButton& button) {
    QStyleOptionButton option;
    // The style works out the contents rectangle from the option's rectangle and state, so these
    // must be filled from the button before subElementRect is asked.
    option.initFrom(&button);
    option.text = button.text();
    const QRect room =
        button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
    const QFontMetrics metrics(button.font());
    // The ampersand marks the access key and is not drawn as a character, so it must not add to
    // the width.
    const QSize needed(metrics.horizontalAdvance(QString(button.text()).remove('&')),
                       metrics.height());
    return {room, QStyle::alignedRect(button.layoutDirection(), Qt::AlignCenter, needed, room)};
}

} // namespace

class TestHighDpi : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void windowsScaleWithTheFactor_data();
    void windowsScaleWithTheFactor();
    void captionsAreNotCutOff_data();
    void captionsAreNotCutOff();
    void windowIconIsSharp();

private:
    // The client area of the named window, shown and exposed.
    QWidget* openClient(const QString& window);

    qreal factor_ = 1;
    std::unique_ptr<TestSupport::MainWindowFixture> fixture_;
    QuietPrintHost printHost_;
    std::unique_ptr<TestSupport::RecordingPrinterList> printers_;
    std::unique_ptr<Gui::FrmPrint> print_;
};

// Runs once before the tests. An unset variable counts as factor 1; one that is not a number fails
// here, and then no test runs.
void TestHighDpi::initTestCase() {
    bool ok = false;
    factor_ = qEnvironmentVariable("QT_SCALE_FACTOR", "1").toDouble(&ok);
    QVERIFY(ok);
    qInfo("scale factor %g", factor_);
}

// Runs after every data row, also a failed one. The Print dialog goes first because it was built
// on the printer list, the print host, the fixture's desktop and the main window.
void TestHighDpi::cleanup() {
    print_.reset();
    printers_.reset();
    if (fixture_) {
        fixture_->close();
        // A message box that the watchdog had to close fails the row here, even when the row's own
        // checks passed.
        QVERIFY2(fixture_->watchdog.closed().isEmpty(), qPrintable(fixture_->unexpectedModals()));
    }
    fixture_.reset();
}

// Builds a new fixture for each call and returns null when a step fails, so callers check the
// result before using it. The widget stays valid until cleanup(). For the main window it is the
// central widget, which leaves out the menu bar and frame; a dialog is its own client area.
QWidget* TestHighDpi::openClient(const QString& window) {
    fixture_ = std::make_unique<TestSupport::MainWindowFixture>();
    if (!fixture_->open())
        return nullptr;
    Gui::FrmMain* main = fixture_->window();
    if (!QTest::qWaitForWindowExposed(main))
        return nullptr;
    if (window == "frmMain")
        return main->centralWidget();
    QWidget* dialog = nullptr;
    if (window == "frmAbout") {
        // The program creates this dialog itself, so it is looked up by object name among the
        // top-level widgets once the action has been triggered.
        main->findChild<QAction*>("HelpAbout")->trigger();
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == window)
                dialog = top;
    } else {
        printers_ = std::make_unique<TestSupport::RecordingPrinterList>(
            std::vector<std::string>{"Laboratory printer on the second floor"});
        print_ = std::make_unique<Gui::FrmPrint>(fixture_->desktop, printHost_, *printers_, main);
        main->centreOverMain(print_.get());
        print_->show();
        dialog = print_.get();
    }
    if (dialog == nullptr || !QTest::qWaitForWindowExposed(dialog))
        return nullptr;
    return dialog;
}

void TestHighDpi::windowsScaleWithTheFactor_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QSize>("twips");
    QTest::newRow("main window") << "frmMain" << QSize(5640, 3885);
    QTest::newRow("About dialog") << "frmAbout" << QSize(4905, 5340);
    QTest::newRow("Print dialog") << "frmPrint" << QSize(4515, 1125);
}

// At factor 1.5 the About dialog's 4905 x 5340 twips are 327 x 356 logical pixels and 491 x 534
// device pixels, as QSize rounds 490.5 up.
void TestHighDpi::windowsScaleWithTheFactor() {
    QFETCH(QString, window);
    QFETCH(QSize, twips);
    QWidget* client = openClient(window);
    QVERIFY(client);

    const QSize logical = twips / twipsPerPixel;
    QCOMPARE(client->size(), logical);
    const QWindow* handle = client->window()->windowHandle();
    QVERIFY(handle);
    // QT_SCALE_FACTOR multiplies the screen's own ratio, so this equality needs a screen whose own
    // ratio is 1.
    QCOMPARE(handle->devicePixelRatio(), factor_);

    // What is painted has the device resolution, not an enlarged logical picture.
    const QPixmap shot = client->grab();
    QCOMPARE(shot.devicePixelRatio(), factor_);
    QCOMPARE(shot.size(), logical * factor_);
    QCOMPARE(shot.deviceIndependentSize().toSize(), logical);
}

void TestHighDpi::captionsAreNotCutOff_data() {
    windowsScaleWithTheFactor_data();
}

void TestHighDpi::captionsAreNotCutOff() {
    QFETCH(QString, window);
    QWidget* client = openClient(window);
    QVERIFY(client);

    int checked = 0;
    // The text boxes are in widget coordinates, so the visible part is moved back into them: a
    // label 50 wide placed at x = -5 is visible from its own column 5 to 49, and its text must
    // start at 5 or later.
    const auto check = [&](const QWidget& widget, const TextBox& box) {
        ++checked;
        // The text must lie inside the widget's room for it and inside the visible part of the
        // client area (a label may start left of it, as designed).
        const QRect visible = QRect(widget.mapTo(client, QPoint(0, 0)), widget.size())
                                  .intersected(client->rect())
                                  .translated(-widget.mapTo(client, QPoint(0, 0)));
        const QString where = QStringLiteral("%1: text %2 in room %3, visible %4")
                                  .arg(widget.objectName())
                                  .arg(describe(box.text), describe(box.room), describe(visible));
        QVERIFY2(box.room.contains(box.text), qPrintable(where));
        QVERIFY2(visible.contains(box.text), qPrintable(where));
    };
    for (const QLabel* label : client->findChildren<QLabel*>()) {
        if (label->text().isEmpty())
            continue;
        check(*label, labelText(*label));
        // A failing QVERIFY2 inside the lambda returns only from the lambda, so the loop has to
        // stop itself.
        if (QTest::currentTestFailed())
            return;
    }
    for (const QPushButton* button : client->findChildren<QPushButton*>()) {
        check(*button, buttonText(*button));
        if (QTest::currentTestFailed())
            return;
    }
    // Without this, a window in which no captions were found would pass unchecked.
    QVERIFY(checked > 0);
}

void TestHighDpi::windowIconIsSharp() {
    QVERIFY(openClient("frmMain"));
    const QIcon icon = fixture_->window()->windowIcon();
    // A 32 pixel icon needs 48 device pixels at factor 1.5; rounding up keeps a fractional result
    // from accepting a picture that is slightly too small.
    const int needed = qCeil(32 * factor_);
    int largest = 0;
    for (const QSize& size : icon.availableSizes())
        largest = std::max(largest, size.width());
    QVERIFY2(largest >= needed,
             qPrintable(QStringLiteral("largest %1, needed %2").arg(largest).arg(needed)));
    // The picture the title bar asks for at this factor is drawn at that size, not enlarged.
    const QPixmap shown = icon.pixmap(QSize(32, 32), factor_);
    // A pixmap's width counts device pixels, so at factor 1.5 this asks for 48, not 32.
    QVERIFY(shown.width() >= needed);
    // QIcon shrinks pictures to fit but does not enlarge them, so a smaller or non-square best
    // picture would give a different size here.
    QCOMPARE(icon.actualSize(QSize(needed, needed)), QSize(needed, needed));
}

TALOREN_WIDGET_TEST_MAIN(TestHighDpi)
#include "tst_high_dpi.moc"
