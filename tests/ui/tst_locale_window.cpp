// The main window in the locale the environment names, as the program starts in it: Qt gives
// the marks the fields use, and the C library, which Qt has set to the same locale, may have a
// mark of its own. In es_PE the C library's is "," and Qt's "."; in ps_AF both are U+066B, two
// bytes in UTF-8. What the window writes into a field must read back as the same number, and no
// text may hold a broken character. The test runs once per locale (tests/ui/CMakeLists.txt).

#include "tests/support/c_locale.h"
#include "tests/support/main_window_fixture.h"
#include "tests/support/widget_test_main.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <clocale>
#include <memory>
#include <utility>

using TestSupport::MainWindowFixture;

namespace {

// The marks each run's locale has, so the run shows that it is the case it stands for.
struct LocaleCase {
    QString qtMark; // QLocale's decimal mark, the one the fields use
    QString cMark;  // the C library's
};

LocaleCase caseOf(const QString& qtLocale) {
    if (qtLocale == "es_PE") {
        return {".", ","};
    }
    if (qtLocale == "ps_AF") {
        return {QString(QChar(0x066B)), QString(QChar(0x066B))};
    }
    return {".", "."};
}

// Types the text key by key, each key carrying its character as a keyboard layout hands it
// over; QTest::keyClicks takes Latin-1 only, and U+066B is not.
void typeInto(QWidget* widget, const QString& text) {
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(c.toUpper().unicode()), QString(c),
                            Qt::NoModifier);
}

// Text that came from bytes that were no UTF-8 shows the replacement character.
bool holdsBrokenCharacter(const QString& text) {
    return text.contains(QChar::ReplacementCharacter);
}

} // namespace

class TestLocaleWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void pHListAfterTheFieldIsReformatted();
    void recipeOfTheFieldsAsTyped();

private:
    QLineEdit* field(const char* name) const { return fixture_->child<QLineEdit>(name); }
    QStringList entries() const;
    QString mark() const { return locale_.qtMark; }
    // Each field clicked into, typed and left with Tab, as a user does.
    void enter(const QString& pH, const QString& concentration, const QString& volume);

    LocaleCase locale_;
    std::unique_ptr<MainWindowFixture> fixture_;
};

void TestLocaleWindow::initTestCase() {
    const std::string mismatch = TestSupport::takeLocaleOfTheRun();
    QVERIFY2(mismatch.empty(), mismatch.c_str());
    const QString name = QLocale().name();
    locale_ = caseOf(name);
    QCOMPARE(QLocale().decimalPoint(), locale_.qtMark);
    QCOMPARE(QString::fromUtf8(std::localeconv()->decimal_point), locale_.cMark);
    qInfo("Qt locale %s, decimal mark \"%s\"; the C library's \"%s\"", qPrintable(name),
          qPrintable(locale_.qtMark), qPrintable(locale_.cMark));
}

void TestLocaleWindow::init() {
    fixture_ = std::make_unique<MainWindowFixture>();
    QVERIFY(fixture_->open());
}

void TestLocaleWindow::cleanup() {
    fixture_->close();
    QVERIFY2(fixture_->watchdog.closed().isEmpty(),
             qPrintable("unexpected modal window: " + fixture_->unexpectedModals()));
    fixture_.reset();
}

QStringList TestLocaleWindow::entries() const {
    const auto* list = fixture_->child<QListWidget>("lstBuffers");
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts << list->item(row)->text();
    return texts;
}

void TestLocaleWindow::enter(const QString& pH, const QString& concentration,
                             const QString& volume) {
    for (const auto& [name, text] : {std::pair{"txtPH", pH}, std::pair{"txtConc", concentration},
                                     std::pair{"txtVolume", volume}}) {
        QTest::mouseClick(field(name), Qt::LeftButton);
        typeInto(field(name), text);
        QTest::keyClick(field(name), Qt::Key_Tab);
    }
}

void TestLocaleWindow::pHListAfterTheFieldIsReformatted() {
    typeInto(field("txtPH"), "7" + mark() + "2");
    QTest::keyClick(field("txtPH"), Qt::Key_Tab);

    QCOMPARE(field("txtPH")->text(), "7" + mark() + "2");
    QVERIFY(fixture_->desktop.messages.isEmpty());
    QStringList names;
    for (const QString& entry : entries()) {
        QVERIFY2(!holdsBrokenCharacter(entry), qPrintable(entry));
        names << entry.section(u' ', 0, 0);
    }
    QCOMPARE(names,
             QStringList({"Phosphate", "BES", "PIPES", "MOPS", "ACES", "ADA", "TES", "HEPES"}));
    QVERIFY2(entries().front().endsWith("  7" + mark() + "20"), qPrintable(entries().front()));
}

void TestLocaleWindow::recipeOfTheFieldsAsTyped() {
    enter("7" + mark() + "2", "50", "100");

    QCOMPARE(field("txtPH")->text(), "7" + mark() + "2");
    QCOMPARE(field("txtConc")->text(), "50" + mark() + "00");
    QCOMPARE(field("txtVolume")->text(), QStringLiteral("100"));
    QVERIFY(fixture_->desktop.messages.isEmpty());
    QCOMPARE(fixture_->child<QLabel>("lblRecipe")->text(),
             QStringLiteral("Recipe for Phosphate buffer:"));
    const QStringList lines =
        fixture_->child<QPlainTextEdit>("txtRecipe")->toPlainText().split(u'\n');
    for (const QString& line : lines)
        QVERIFY2(!holdsBrokenCharacter(line), qPrintable(line));
    // Running text keeps "."; the mass and the water are in the desktop's mark.
    QCOMPARE(lines.value(0),
             QStringLiteral("To obtain 100 ml of 50 mM Phosphate buffer (pKa 7.2)"));
    QCOMPARE(lines.value(2), "Dissolve 0" + mark() + "6000 g NaH2PO4 in about 80 ml of pure water");
    QCOMPARE(lines.value(3), QString::fromUtf8("Titrate with 1 M NaOH to pH 7.2 at 25\u00B0C"));
    QCOMPARE(lines.value(4), QStringLiteral("Make up volume to 100 ml"));
}

TALOREN_WIDGET_TEST_MAIN(TestLocaleWindow)
#include "tst_locale_window.moc"
