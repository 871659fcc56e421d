// Ten thousand random keystrokes (a fixed seed, so a failure can be replayed) sent to whatever
// holds the focus: the main window's fields and list, the About dialog and the Print dialog,
// which are opened from the menu every few hundred keys. Message boxes are answered by the
// recording desktop. After every key the window must still be sound; after all of them it must
// still work as on the first day.

#include "tests/support/main_window_fixture.h"
#include "tests/support/recording_printer.h"
#include "tests/support/widget_test_main.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <memory>
#include <random>

using TestSupport::MainWindowFixture;
using TestSupport::RecordingPrinterList;

namespace {

struct Keystroke {
    Qt::Key key;
    char character; // 0 for keys that type nothing
    Qt::KeyboardModifiers modifiers;
};

QString describe(const Keystroke& stroke) {
    if (stroke.character != 0)
        return QString("'%1'").arg(QChar::fromLatin1(stroke.character));
    return QKeySequence(stroke.key | stroke.modifiers).toString();
}

// Digits and marks come often enough to build numbers; Tab and Enter often enough to leave
// fields; the rest of printable ASCII and the editing keys in between.
class KeySource {
public:
    explicit KeySource(std::uint32_t seed) : random_(seed) {}

    Keystroke next() {
        static const char printable[] =
            " !\"#$%&'()*+-/:;<=>?@[\\]^_`{|}~abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
        static const Keystroke editingKeys[] = {
            {Qt::Key_Tab, 0, Qt::NoModifier},        {Qt::Key_Tab, 0, Qt::NoModifier},
            {Qt::Key_Backtab, 0, Qt::ShiftModifier}, {Qt::Key_Return, 0, Qt::NoModifier},
            {Qt::Key_Return, 0, Qt::NoModifier},     {Qt::Key_Backspace, 0, Qt::NoModifier},
            {Qt::Key_Backspace, 0, Qt::NoModifier},  {Qt::Key_Escape, 0, Qt::NoModifier},
            {Qt::Key_Left, 0, Qt::NoModifier},       {Qt::Key_Right, 0, Qt::NoModifier},
            {Qt::Key_Up, 0, Qt::NoModifier},         {Qt::Key_Down, 0, Qt::NoModifier}};
        const std::uint32_t kind = random_() % 100;
        if (kind < 40)
            return character(static_cast<char>('0' + random_() % 10));
        if (kind < 50)
            return character(random_() % 2 == 0 ? '.' : ',');
        if (kind < 65)
            return character(printable[random_() % (sizeof printable - 1)]);
        return editingKeys[random_() % std::size(editingKeys)];
    }

private:
    static Keystroke character(char c) {
        // QTest maps a character to its key; only the modifier is ours to give.
        return {Qt::Key_unknown, c, Qt::NoModifier};
    }
    std::mt19937 random_; // the same numbers from every standard library, so the same keys
};

QDialog* visibleDialog() {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(top);
        if (dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

bool holdsExponent(const QString& text) {
    static const QRegularExpression exponent(QStringLiteral("[eE][-+0-9]"));
    return text.contains(exponent);
}

} // namespace

class TestKeyStorm : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void randomKeysLeaveAWorkingWindow_data();
    void randomKeysLeaveAWorkingWindow();

private:
    // What must hold after every key; an empty text when it does.
    QString soundness(const QString& mark) const;
    void openDialog(int opening);
    void closeDialogs();

    std::unique_ptr<MainWindowFixture> fixture_;
    std::unique_ptr<RecordingPrinterList> printers_;
};

void TestKeyStorm::init() {
    fixture_ = std::make_unique<MainWindowFixture>();
    printers_ = std::make_unique<RecordingPrinterList>(std::vector<std::string>{"left", "right"});
}

void TestKeyStorm::cleanup() {
    fixture_->close();
    printers_.reset();
    QLocale::setDefault(QLocale::c());
    QVERIFY2(fixture_->watchdog.closed().isEmpty(), qPrintable(fixture_->unexpectedModals()));
    fixture_.reset();
}

QString TestKeyStorm::soundness(const QString& mark) const {
    // Typed text (no paste here) can only be digits with at most one decimal mark.
    static const QRegularExpression digits(QStringLiteral("^[0-9]*$"));
    for (const char* name : {"txtPH", "txtConc", "txtVolume"}) {
        const QString text = fixture_->child<QLineEdit>(name)->text();
        const QStringList parts = text.split(mark);
        if (parts.size() > 2 || !parts.front().contains(digits) || !parts.back().contains(digits))
            return QString("%1 holds \"%2\"").arg(name, text);
    }
    const QString caption = fixture_->child<QLabel>("lblRecipe")->text();
    const QString recipe = fixture_->child<QPlainTextEdit>("txtRecipe")->toPlainText();
    if ((caption == "Recipe") != recipe.isEmpty())
        return "caption \"" + caption + "\" does not match the recipe text";
    if (recipe.contains("nan", Qt::CaseInsensitive) ||
        recipe.contains("inf", Qt::CaseInsensitive) || holdsExponent(recipe))
        return "recipe holds a number that is no plain decimal: " + recipe;
    static const QStringList known{"Please Enter a numeric value between 1 and 13",
                                   "Please Enter a numeric value between 1 and 250",
                                   "Please Enter a numeric value between 10 and 500",
                                   "At most 255 copies can be printed at a time."};
    for (const QString& message : fixture_->desktop.messages) {
        if (!known.contains(message))
            return "unexpected message: " + message;
    }
    if (fixture_->window()->isEnabled() == (visibleDialog() != nullptr))
        return "the main window is enabled while a dialog shows, or disabled without one";
    return {};
}

void TestKeyStorm::openDialog(int opening) {
    const char* command = opening % 2 == 0 ? "HelpAbout" : "filePrint";
    auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    const qsizetype messages = fixture_->desktop.messages.size();
    fixture_->window()->findChild<QAction*>(QString::fromLatin1(command))->trigger();
    QDialog* dialog = visibleDialog();
    // File > Print first checks the entry field that holds the focus: a value out of range there
    // is refused with its range message, the field emptied with the focus, and no dialog opens.
    if (!dialog && opening % 2 == 1 && field && fixture_->desktop.messages.size() == messages + 1) {
        QVERIFY(
            fixture_->desktop.messages.back().startsWith("Please Enter a numeric value between"));
        QCOMPARE(field->text(), QString());
        QCOMPARE(QApplication::focusWidget(), field);
        return;
    }
    QVERIFY2(dialog, command);
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    QCoreApplication::processEvents(); // its Activate
}

void TestKeyStorm::closeDialogs() {
    while (QDialog* dialog = visibleDialog()) {
        auto* button = dialog->findChild<QPushButton*>(dialog->objectName() == "frmAbout"
                                                           ? QStringLiteral("AboutClose")
                                                           : QStringLiteral("cmdCancel"));
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
}

void TestKeyStorm::randomKeysLeaveAWorkingWindow_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<uint>("seed");
    QTest::newRow("en_US, seed 1") << "en_US" << 1u;
    QTest::newRow("de_DE, seed 2") << "de_DE" << 2u;
}

void TestKeyStorm::randomKeysLeaveAWorkingWindow() {
    QFETCH(QString, locale);
    QFETCH(uint, seed);
    QLocale::setDefault(QLocale(locale));
    const QString mark = QLocale().decimalPoint();
    QVERIFY(fixture_->open());
    fixture_->window()->setPrinters(*printers_);

    constexpr int keystrokes = 10000;
    constexpr int keysBetweenDialogs = 400;
    KeySource source(seed);
    QStringList recent; // the last keys, to tell what led to a failure
    int openings = 0;
    int keysWithRecipe = 0;
    for (int n = 1; n <= keystrokes; ++n) {
        if (n % keysBetweenDialogs == 0 && !visibleDialog())
            openDialog(openings++);
        const Keystroke stroke = source.next();
        QWidget* target = QApplication::focusWidget();
        if (!target)
            target =
                QApplication::activeWindow() ? QApplication::activeWindow() : fixture_->window();
        if (stroke.character != 0)
            QTest::keyClick(target, stroke.character, stroke.modifiers);
        else
            QTest::keyClick(target, stroke.key, stroke.modifiers);
        QCoreApplication::processEvents();

        keysWithRecipe += fixture_->child<QLabel>("lblRecipe")->text() != "Recipe" ? 1 : 0;
        recent << describe(stroke) + " to " + target->objectName();
        if (recent.size() > 12)
            recent.removeFirst();
        const QString fault = soundness(mark);
        QVERIFY2(
            fault.isEmpty(),
            qPrintable(QString("after key %1 (%2): %3").arg(n).arg(recent.join(", ")).arg(fault)));
    }
    // The storm reached what it is meant to shake: recipes and both dialogs.
    QVERIFY2(openings >= 10, "the dialogs were hardly ever reached");
    QVERIFY2(keysWithRecipe > 0, "no recipe was ever shown");
    // Whatever was printed, the busy pointer always came back to normal.
    for (qsizetype i = 0; i < fixture_->desktop.busyChanges.size(); ++i)
        QCOMPARE(fixture_->desktop.busyChanges[i], i % 2 == 0);
    QCOMPARE(fixture_->desktop.busyChanges.size() % 2, 0);

    // Afterwards: pH 7 lists ACES first, as on the first day.
    closeDialogs();
    QVERIFY(fixture_->window()->isEnabled());
    fixture_->window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(fixture_->window()));
    auto* pH = fixture_->child<QLineEdit>("txtPH");
    // Leaving another field may refuse its value and keep the focus there once; it is emptied
    // then, so the next click gets through.
    for (int attempt = 0; attempt < 3 && QApplication::focusWidget() != pH; ++attempt)
        QTest::mouseClick(pH, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), pH);
    QTest::keyClick(pH, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(pH, "7");
    QTest::keyClick(pH, Qt::Key_Tab);
    QCOMPARE(pH->text(), "7" + mark + "0");
    auto* list = fixture_->child<QListWidget>("lstBuffers");
    QVERIFY(list->isEnabled());
    QVERIFY(list->count() > 0);
    QCOMPARE(list->item(0)->text().section(u' ', 0, 0), QStringLiteral("ACES"));
    QCOMPARE(list->currentRow(), 0);
}

TALOREN_WIDGET_TEST_MAIN(TestKeyStorm)
#include "tst_key_storm.moc"
