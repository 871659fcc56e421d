// Hostile text pasted into the main window's entry fields. A paste passes no keystroke filter,
// so whatever the clipboard holds reaches the field; leaving the field must then either accept a
// real number in range (reformatted) or refuse the text with the field's range message, empty
// the field and give it the focus back. Never a crash, a hang, a second message, or a recipe
// built from a refused value. Run in a "." locale and a "," locale.

#include "tests/support/main_window_fixture.h"
#include "tests/support/widget_test_main.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <memory>

using TestSupport::MainWindowFixture;
using TestSupport::RecordingDesktop;

namespace {

const QString refused; // the field ends up empty

struct Field {
    const char* name;
    QString rangeMessage;
    QString inRecipe; // where the field's value stands in the recipe text
};

const Field pHField{"txtPH", "Please Enter a numeric value between 1 and 13",
                    "NaOH to pH %1 at 25\u00B0C"};
const Field concField{"txtConc", "Please Enter a numeric value between 1 and 250", " ml of %1 mM "};
const Field volumeField{"txtVolume", "Please Enter a numeric value between 10 and 500",
                        "To obtain %1 ml of"};

} // namespace

class TestHostilePaste : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void pasteIntoAnEntryField_data();
    void pasteIntoAnEntryField();
    void trailingLineBreakIsDropped_data();
    void trailingLineBreakIsDropped();
    void hugePasteIsRefusedQuickly_data();
    void hugePasteIsRefusedQuickly();
    void refusedPHKeepsTheListAndShowsNoRecipe();

private:
    QString caption() const { return fixture_->child<QLabel>("lblRecipe")->text(); }
    QString recipe() const { return fixture_->child<QPlainTextEdit>("txtRecipe")->toPlainText(); }
    QString firstEntry() const;
    void openWindow(const QString& locale);
    // Types pH 7, 50 mM and 100 ml, leaving each field with Tab: a recipe for ACES shows.
    void enterValidValues();
    // Selects all of the field's text and pastes the clipboard over it with Ctrl+V.
    void pasteInto(const char* name, const QString& text);

    std::unique_ptr<MainWindowFixture> fixture_;
};

void TestHostilePaste::init() {
    fixture_ = std::make_unique<MainWindowFixture>();
}

void TestHostilePaste::cleanup() {
    fixture_->close();
    QLocale::setDefault(QLocale::c());
    QVERIFY2(fixture_->watchdog.closed().isEmpty(),
             qPrintable("unexpected modal window: " + fixture_->unexpectedModals()));
    fixture_.reset();
}

void TestHostilePaste::openWindow(const QString& locale) {
    QLocale::setDefault(QLocale(locale));
    QVERIFY(fixture_->open());
}

QString TestHostilePaste::firstEntry() const {
    const auto* list = fixture_->child<QListWidget>("lstBuffers");
    return list->count() > 0 ? list->item(0)->text().section(u' ', 0, 0) : QString();
}

void TestHostilePaste::enterValidValues() {
    for (const char* value : {"7", "50", "100"}) {
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(value));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(caption(), QStringLiteral("Recipe for ACES buffer:"));
    QVERIFY(fixture_->desktop.messages.isEmpty());
}

void TestHostilePaste::pasteInto(const char* name, const QString& text) {
    auto* field = fixture_->child<QLineEdit>(name);
    QTest::mouseClick(field, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), field);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
}

void TestHostilePaste::pasteIntoAnEntryField_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("pasted");
    // What each field shows once left: the reformatted value, or empty after the range message.
    QTest::addColumn<QString>("pH");
    QTest::addColumn<QString>("concentration");
    QTest::addColumn<QString>("volume");

    const QChar nul(0);
    for (const QString locale : {"en_US", "de_DE"}) {
        const auto row = [&](const char* name) -> QTestData& {
            return QTest::newRow(qPrintable(locale + ": " + QString::fromUtf8(name)));
        };
        row("letters") << locale << "abc" << refused << refused << refused;
        row("lone .") << locale << "." << refused << refused << refused;
        row("lone ,") << locale << "," << refused << refused << refused;
        row("exponent 1e400") << locale << "1e400" << refused << refused << refused;
        row("-0") << locale << "-0" << refused << refused << refused;
        row("negative -7") << locale << "-7" << refused << refused << refused;
        row("nan") << locale << "nan" << refused << refused << refused;
        row("inf") << locale << "inf" << refused << refused << refused;
        row("hex 0x10") << locale << "0x10" << refused << refused << refused;
        row("7,,5") << locale << "7,,5" << refused << refused << refused;
        row("Arabic-Indic digit seven")
            << locale << QString::fromUtf8("\u0667") << refused << refused << refused;
        row("full-width digit seven")
            << locale << QString::fromUtf8("\uFF17") << refused << refused << refused;
        row("right-to-left mark ahead")
            << locale << QString::fromUtf8("\u200F12") << refused << refused << refused;
        row("right-to-left mark behind")
            << locale << QString::fromUtf8("12\u200F") << refused << refused << refused;
        row("NUL inside") << locale << QString("1") + nul + "2" << refused << refused << refused;
        row("tab ahead") << locale << "\t12" << refused << refused << refused;
        row("line break inside") << locale << "1\n2" << refused << refused << refused;
        row("bell and escape") << locale << "\a12\x1b" << refused << refused << refused;
        row("spaces only") << locale << "   " << refused << refused << refused;
        const QString mark = locale == "de_DE" ? "," : ".";
        row("plus sign") << locale << "+12"
                         << "12" + mark + "0"
                         << "12" + mark + "00"
                         << "12";
        row("spaces around") << locale << "  12  "
                             << "12" + mark + "0"
                             << "12" + mark + "00"
                             << "12";
    }
    // Where the marks differ, the same text reads differently: the grouping mark is skipped
    // between digits, the decimal mark is one.
    QTest::newRow("en_US: 1.2.3 has two decimal marks") << "en_US"
                                                        << "1.2.3" << refused << refused << refused;
    QTest::newRow("de_DE: 1.2.3 groups to 123") << "de_DE"
                                                << "1.2.3" << refused << "123,00"
                                                << "123";
    QTest::newRow("en_US: 1,2 groups to 12") << "en_US"
                                             << "1,2"
                                             << "12.0"
                                             << "12.00"
                                             << "12";
    QTest::newRow("de_DE: 1,2 is one and two tenths") << "de_DE"
                                                      << "1,2"
                                                      << "1,2"
                                                      << "1,20" << refused;
    QTest::newRow("en_US: 12.5") << "en_US"
                                 << "12.5"
                                 << "12.5"
                                 << "12.50"
                                 << "13";
    QTest::newRow("de_DE: a pasted 12.5 groups to 125") << "de_DE"
                                                        << "12.5" << refused << "125,00"
                                                        << "125";
}

void TestHostilePaste::pasteIntoAnEntryField() {
    QFETCH(QString, locale);
    QFETCH(QString, pasted);
    QFETCH(QString, pH);
    QFETCH(QString, concentration);
    QFETCH(QString, volume);

    const std::pair<const Field*, QString> cases[] = {
        {&pHField, pH}, {&concField, concentration}, {&volumeField, volume}};
    for (const auto& [field, expected] : cases) {
        openWindow(locale);
        enterValidValues();
        pasteInto(field->name, pasted);
        auto* edit = fixture_->child<QLineEdit>(field->name);
        QCOMPARE(edit->text(), pasted); // a paste passes no filter
        QTest::keyClick(edit, Qt::Key_Tab);

        const QString where = QString::fromUtf8(field->name) + ": ";
        QCOMPARE(where + edit->text(), where + expected);
        if (expected.isEmpty()) {
            QCOMPARE(fixture_->desktop.messages, QStringList{field->rangeMessage});
            QCOMPARE(QApplication::focusWidget(), edit);
            QCOMPARE(caption(), QStringLiteral("Recipe"));
            QCOMPARE(recipe(), QString());
        } else {
            // The recipe is built from the accepted value, as Qt itself reads the field.
            QCOMPARE(fixture_->desktop.messages, QStringList());
            QVERIFY(caption().startsWith(QStringLiteral("Recipe for ")));
            bool read = false;
            const QString value = QString::number(QLocale().toDouble(expected, &read));
            QVERIFY(read);
            QVERIFY2(recipe().contains(field->inRecipe.arg(value)), qPrintable(recipe()));
        }
        fixture_->close();
        fixture_->desktop = RecordingDesktop();
    }
}

// A value copied from a spreadsheet cell or a terminal line ends in a line break; the field takes
// it without. Text after a line break inside the paste is not joined on: the range check
// refuses it as any other text that is not a number.
void TestHostilePaste::trailingLineBreakIsDropped_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("kept");    // the field's text after the paste
    QTest::addColumn<QString>("leaving"); // after Tab: reformatted, or refused (empty)

    QTest::newRow("pH 7.2 LF") << "txtPH"
                               << "7.2\n"
                               << "7.2"
                               << "7.2";
    QTest::newRow("pH 7.2 CR LF") << "txtPH"
                                  << "7.2\r\n"
                                  << "7.2"
                                  << "7.2";
    QTest::newRow("concentration 50 CR LF") << "txtConc"
                                            << "50\r\n"
                                            << "50"
                                            << "50.00";
    QTest::newRow("volume 250 CR") << "txtVolume"
                                   << "250\r"
                                   << "250"
                                   << "250";
    QTest::newRow("pH: only the last of two line breaks goes") << "txtPH"
                                                               << "7.2\n\n"
                                                               << "7.2\n"
                                                               << refused;
    QTest::newRow("pH: text after a line break stays") << "txtPH"
                                                       << "7.2\n8"
                                                       << "7.2\n8" << refused;
    QTest::newRow("volume: a line break ahead stays") << "txtVolume"
                                                      << "\n100"
                                                      << "\n100" << refused;
    QTest::newRow("concentration: blanks before the line break stay") << "txtConc"
                                                                      << "50 \n"
                                                                      << "50 "
                                                                      << "50.00";
}

void TestHostilePaste::trailingLineBreakIsDropped() {
    QFETCH(QString, field);
    QFETCH(QString, pasted);
    QFETCH(QString, kept);
    QFETCH(QString, leaving);
    openWindow("en_US");
    enterValidValues();

    pasteInto(qPrintable(field), pasted);
    auto* edit = fixture_->child<QLineEdit>(qPrintable(field));
    QCOMPARE(edit->text(), kept);
    QTest::keyClick(edit, Qt::Key_Tab);
    QCOMPARE(edit->text(), leaving);
    if (leaving.isEmpty()) {
        QCOMPARE(fixture_->desktop.messages.size(), 1);
        QCOMPARE(caption(), QStringLiteral("Recipe"));
    } else {
        QCOMPARE(fixture_->desktop.messages, QStringList());
        QVERIFY(caption().startsWith(QStringLiteral("Recipe for ")));
    }
}

void TestHostilePaste::hugePasteIsRefusedQuickly_data() {
    QTest::addColumn<QString>("pasted");
    QTest::newRow("100 000 digits") << QString(100000, u'7');
    QTest::newRow("100 000 letters") << QString(100000, u'x');
    QTest::newRow("100 000 decimal marks") << QString(100000, u'.');
    QTest::newRow("a digit, then 99 999 letters") << "7" + QString(99999, u'x');
}

void TestHostilePaste::hugePasteIsRefusedQuickly() {
    QFETCH(QString, pasted);
    openWindow("en_US");
    for (const Field* field : {&pHField, &concField, &volumeField}) {
        fixture_->desktop.messages.clear();
        QElapsedTimer timer;
        timer.start();
        pasteInto(field->name, pasted);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        auto* edit = fixture_->child<QLineEdit>(field->name);
        QCOMPARE(edit->text(), QString());
        QCOMPARE(fixture_->desktop.messages, QStringList{field->rangeMessage});
        QCOMPARE(QApplication::focusWidget(), edit);
        QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed()) + " ms"));
    }
}

// The list keeps what the last accepted pH found, but no recipe comes from a refused pH.
void TestHostilePaste::refusedPHKeepsTheListAndShowsNoRecipe() {
    openWindow("en_US");
    enterValidValues();
    pasteInto("txtPH", "6.5.");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(fixture_->desktop.messages, QStringList{pHField.rangeMessage});
    QCOMPARE(firstEntry(), QStringLiteral("ACES"));
    QCOMPARE(caption(), QStringLiteral("Recipe"));
    QCOMPARE(recipe(), QString());

    // Choosing another entry of the old list still shows no recipe: the pH field is empty.
    auto* list = fixture_->child<QListWidget>("lstBuffers");
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualItemRect(list->item(2)).center());
    QCOMPARE(caption(), QStringLiteral("Recipe"));
    QCOMPARE(recipe(), QString());
}

TALOREN_WIDGET_TEST_MAIN(TestHostilePaste)
#include "tst_hostile_paste.moc"
