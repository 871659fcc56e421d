#include "entry/entry_checks.h"
#include "tests/entry/locale_marks.h"
#include "tests/support/c_locale.h"

#include <QStringList>
#include <QTest>
#include <string>

using EntryChecks::KeyCode;
using NumberText::NumberFormat;

namespace {

// Everything the checks do to the fakes, in order, so tests can assert on the sequence.
using EventLog = QStringList;

class FakeTarget : public EntryChecks::FocusTarget {
public:
    explicit FakeTarget(EventLog& log, QString name) : log_(log), name_(std::move(name)) {}
    bool isEnabled() const override { return enabled; }
    void setFocus() override { log_ << "focus " + name_; }

    bool enabled = true;

private:
    EventLog& log_;
    QString name_;
};

class FakeField : public EntryChecks::EntryField {
public:
    FakeField(EventLog& log, std::string text, std::string pattern)
        : log_(log), text_(std::move(text)), pattern_(std::move(pattern)) {}
    bool isEnabled() const override { return true; }
    void setFocus() override { log_ << "focus field"; }
    std::string text() const override { return text_; }
    void setText(const std::string& text) override {
        log_ << "text " + qText(text);
        text_ = text;
    }
    std::string formatPattern() const override { return pattern_; }

private:
    EventLog& log_;
    std::string text_;
    std::string pattern_;
};

class FakePrompt : public EntryChecks::MessagePrompt {
public:
    FakePrompt(EventLog& log, const FakeField& field) : log_(log), field_(field) {}
    // Records what the field holds while the message is up.
    void showMessage(const std::string& prompt) override {
        log_ << "message " + qText(prompt) + " over " + qText(field_.text());
    }

private:
    EventLog& log_;
    const FakeField& field_;
};

const QString phMessage = "Please Enter a numeric value between 1 and 13";
const QString concMessage = "Please Enter a numeric value between 1 and 250";
const QString volumeMessage = "Please Enter a numeric value between 10 and 500";

} // namespace

class TestEntryChecks : public QObject {
    Q_OBJECT

private slots:
    // The run in de_DE (tests/CMakeLists.txt) checks that its locale took effect.
    void initTestCase();

    void textToNumber_data();
    void textToNumber();

    void acceptedEntries_data();
    void acceptedEntries();
    void refusedEntries_data();
    void refusedEntries();
    void emptyFieldPassesUntouched();

    void filterNumericKey_data();
    void filterNumericKey();
    void filterWithoutField_data();
    void filterWithoutField();
    void enterMovesFocusOnlyToEnabledNext_data();
    void enterMovesFocusOnlyToEnabledNext();
};

void TestEntryChecks::initTestCase() {
    const std::string mismatch = TestSupport::takeLocaleOfTheRun();
    QVERIFY2(mismatch.empty(), mismatch.c_str());
}

void TestEntryChecks::textToNumber_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    QTest::newRow("empty") << "C"
                           << "" << 0.0;
    QTest::newRow("spaces only") << "C"
                                 << "   " << 0.0;
    QTest::newRow("whole") << "C"
                           << "7" << 7.0;
    QTest::newRow("spaces kept around") << "C"
                                        << " 6.5 " << 6.5;
    QTest::newRow("mark first") << "C"
                                << ".5" << 0.5;
    QTest::newRow("de_DE: comma") << "de_DE"
                                  << "6,5" << 6.5;
    QTest::newRow("lone mark reads 0") << "C"
                                       << "." << 0.0;
    QTest::newRow("letters read 0") << "C"
                                    << "abc" << 0.0;
    QTest::newRow("trailing letters read 0") << "C"
                                             << "12abc" << 0.0;
    QTest::newRow("exponent reads 0") << "C"
                                      << "1e5" << 0.0;
    QTest::newRow("overflowing paste reads 0") << "C" << QString(400, '9') << 0.0;
}

void TestEntryChecks::textToNumber() {
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(double, expected);
    const double value = EntryChecks::textToNumber(text.toStdString(), localeMarks(locale));
    QVERIFY2(value == expected, QByteArray::number(value, 'g', 17));
}

void TestEntryChecks::acceptedEntries_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("shown");

    QTest::newRow("pH lower bound") << "C"
                                    << "1" << 1 << 13 << "###0.0"
                                    << "1.0";
    QTest::newRow("pH upper bound") << "C"
                                    << "13" << 1 << 13 << "###0.0"
                                    << "13.0";
    QTest::newRow("pH 7 becomes 7.0") << "C"
                                      << "7" << 1 << 13 << "###0.0"
                                      << "7.0";
    QTest::newRow("pH 5. becomes 5.0") << "C"
                                       << "5." << 1 << 13 << "###0.0"
                                       << "5.0";
    QTest::newRow("pH 7.04 shows 7.0") << "C"
                                       << "7.04" << 1 << 13 << "###0.0"
                                       << "7.0";
    QTest::newRow("conc 25 becomes 25.00") << "C"
                                           << "25" << 1 << 250 << "###0.00"
                                           << "25.00";
    QTest::newRow("conc with pasted spaces") << "C"
                                             << " 25 " << 1 << 250 << "###0.00"
                                             << "25.00";
    QTest::newRow("volume 100 stays 100") << "C"
                                          << "100" << 10 << 500 << "###0"
                                          << "100";
    QTest::newRow("volume lower bound") << "C"
                                        << "10" << 10 << 500 << "###0"
                                        << "10";
    QTest::newRow("volume upper bound") << "C"
                                        << "500" << 10 << 500 << "###0"
                                        << "500";
    QTest::newRow("de_DE: pH 6,5 stays 6,5") << "de_DE"
                                             << "6,5" << 1 << 13 << "###0.0"
                                             << "6,5";
    QTest::newRow("de_DE: pH 7 becomes 7,0") << "de_DE"
                                             << "7" << 1 << 13 << "###0.0"
                                             << "7,0";
    QTest::newRow("no pattern keeps the text") << "C"
                                               << "7.25" << 1 << 13 << ""
                                               << "7.25";
}

void TestEntryChecks::acceptedEntries() {
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(QString, pattern);
    QFETCH(QString, shown);

    EventLog log;
    FakeField field(log, text.toStdString(), pattern.toStdString());
    FakePrompt prompt(log, field);
    QVERIFY(EntryChecks::validateEntry(field, min, max, localeMarks(locale), prompt));
    QCOMPARE(qText(field.text()), shown);
    for (const QString& event : log) {
        QVERIFY2(event.startsWith("text "), qPrintable(event)); // no message, no focus change
    }
}

void TestEntryChecks::refusedEntries_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("message");

    QTest::newRow("pH 0.99 below") << "C"
                                   << "0.99" << 1 << 13 << "###0.0" << phMessage;
    QTest::newRow("pH 13.01 above") << "C"
                                    << "13.01" << 1 << 13 << "###0.0" << phMessage;
    QTest::newRow("pH 13.04 though it would show 13.0")
        << "C"
        << "13.04" << 1 << 13 << "###0.0" << phMessage;
    QTest::newRow("pH 14") << "C"
                           << "14" << 1 << 13 << "###0.0" << phMessage;
    QTest::newRow("pH negative paste") << "C"
                                       << "-7" << 1 << 13 << "###0.0" << phMessage;
    QTest::newRow("volume 9") << "C"
                              << "9" << 10 << 500 << "###0" << volumeMessage;
    QTest::newRow("volume 500.4 though it would show 500")
        << "C"
        << "500.4" << 10 << 500 << "###0" << volumeMessage;
    QTest::newRow("conc .5") << "C"
                             << ".5" << 1 << 250 << "###0.00" << concMessage;
    QTest::newRow("spaces only") << "C"
                                 << "   " << 1 << 13 << "###0.0" << phMessage;
    QTest::newRow("lone mark") << "C"
                               << "." << 1 << 13 << "###0.0" << phMessage;
    QTest::newRow("letters") << "C"
                             << "seven" << 1 << 13 << "###0.0" << phMessage;
    QTest::newRow("number then letters") << "C"
                                         << "7abc" << 1 << 13 << "###0.0" << phMessage;
    QTest::newRow("exponent") << "C"
                              << "1e1" << 1 << 13 << "###0.0" << phMessage;
    QTest::newRow("two marks") << "C"
                               << "7.5.1" << 1 << 13 << "###0.0" << phMessage;
    QTest::newRow("overflowing paste")
        << "C" << QString(400, '9') << 10 << 500 << "###0" << volumeMessage;
    QTest::newRow("de_DE: doubled comma") << "de_DE"
                                          << "7,,5" << 1 << 13 << "###0.0" << phMessage;
    QTest::newRow("de_DE: pasted 6.5 groups to 65") << "de_DE"
                                                    << "6.5" << 1 << 13 << "###0.0" << phMessage;
    QTest::newRow("non-number refused even where 0 is in range")
        << "C"
        << "abc" << 0 << 13 << "###0.0"
        << "Please Enter a numeric value between 0 and 13";
    QTest::newRow("bounds as plain digits")
        << "C"
        << "999" << 1000 << 25000 << "0"
        << "Please Enter a numeric value between 1000 and 25000";
}

// A refusal: the message while the field still shows the text, then the field emptied, then
// the focus back to it, and nothing else.
void TestEntryChecks::refusedEntries() {
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(QString, pattern);
    QFETCH(QString, message);

    EventLog log;
    FakeField field(log, text.toStdString(), pattern.toStdString());
    FakePrompt prompt(log, field);
    QVERIFY(!EntryChecks::validateEntry(field, min, max, localeMarks(locale), prompt));
    QCOMPARE(log, EventLog({"message " + message + " over " + text, "text ", "focus field"}));
    QCOMPARE(qText(field.text()), QString());
}

void TestEntryChecks::emptyFieldPassesUntouched() {
    EventLog log;
    FakeField field(log, "", "###0.0");
    FakePrompt prompt(log, field);
    QVERIFY(EntryChecks::validateEntry(field, 1, 13, localeMarks("C"), prompt));
    QCOMPARE(log, EventLog());
}

void TestEntryChecks::filterNumericKey_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<uint>("key");
    QTest::addColumn<QString>("fieldText");
    QTest::addColumn<bool>("passes");

    QTest::newRow("backspace in empty field") << "C" << 8u << "" << true;
    QTest::newRow("backspace in filled field") << "C" << 8u << "7.5" << true;
    QTest::newRow("digit 0") << "C" << uint('0') << "" << true;
    QTest::newRow("digit 9 after a mark") << "C" << uint('9') << "7." << true;
    QTest::newRow("first point") << "C" << uint('.') << "7" << true;
    QTest::newRow("point into empty field") << "C" << uint('.') << "" << true;
    QTest::newRow("second point") << "C" << uint('.') << "7.5" << false;
    QTest::newRow("second point, first one leading") << "C" << uint('.') << ".5" << false;
    QTest::newRow("comma where point is the mark") << "C" << uint(',') << "7" << false;
    QTest::newRow("en_US: comma") << "en_US" << uint(',') << "1" << false;
    QTest::newRow("de_DE: first comma") << "de_DE" << uint(',') << "6" << true;
    QTest::newRow("de_DE: second comma") << "de_DE" << uint(',') << "6,5" << false;
    QTest::newRow("de_DE: point swallowed") << "de_DE" << uint('.') << "6" << false;
    QTest::newRow("de_DE: comma after a pasted point") << "de_DE" << uint(',') << "6.5" << true;
    QTest::newRow("fr_FR: comma") << "fr_FR" << uint(',') << "6" << true;
    QTest::newRow("fr_FR: grouping mark swallowed") << "fr_FR" << 0x202Fu << "6" << false;
    QTest::newRow("de_CH: point") << "de_CH" << uint('.') << "6" << true;
    QTest::newRow("de_CH: U+2019 swallowed") << "de_CH" << 0x2019u << "6" << false;
    QTest::newRow("de_CH: apostrophe swallowed")
        << "de_CH_apostrophe" << uint('\'') << "6" << false;
    QTest::newRow("de_CH: comma swallowed") << "de_CH" << uint(',') << "6" << false;
    QTest::newRow("ar_EG: own mark") << "ar_EG" << 0x066Bu << "6" << true;
    QTest::newRow("ar_EG: own mark twice")
        << "ar_EG" << 0x066Bu << QString::fromUtf8("6\u066B5") << false;
    QTest::newRow("letter") << "C" << uint('a') << "" << false;
    QTest::newRow("exponent letter") << "C" << uint('E') << "1" << false;
    QTest::newRow("space") << "C" << uint(' ') << "1" << false;
    QTest::newRow("minus") << "C" << uint('-') << "" << false;
    QTest::newRow("plus") << "C" << uint('+') << "" << false;
    QTest::newRow("tab") << "C" << 9u << "" << false;
    QTest::newRow("escape") << "C" << 27u << "" << false;
    QTest::newRow("delete") << "C" << 127u << "" << false;
    QTest::newRow("line feed") << "C" << 10u << "" << false;
    QTest::newRow("full-width digit") << "C" << 0xFF15u << "" << false;
}

void TestEntryChecks::filterNumericKey() {
    QFETCH(QString, locale);
    QFETCH(uint, key);
    QFETCH(QString, fieldText);
    QFETCH(bool, passes);

    EventLog log;
    FakeField field(log, fieldText.toStdString(), "###0.0");
    FakeTarget next(log, "next");
    const KeyCode result =
        EntryChecks::filterNumericKey(KeyCode(key), &field, &next, localeMarks(locale));
    QCOMPARE(uint(result), passes ? key : 0u);
    QCOMPARE(log, EventLog()); // only Enter touches a control
    QCOMPARE(qText(field.text()), fieldText);
}

void TestEntryChecks::filterWithoutField_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<uint>("key");
    QTest::addColumn<bool>("passes");
    QTest::newRow("point") << "C" << uint('.') << true;
    QTest::newRow("de_DE: comma") << "de_DE" << uint(',') << true;
    QTest::newRow("de_DE: point") << "de_DE" << uint('.') << false;
    QTest::newRow("digit") << "C" << uint('5') << true;
    QTest::newRow("backspace") << "C" << 8u << true;
    QTest::newRow("Enter") << "C" << 13u << true;
    QTest::newRow("letter") << "C" << uint('x') << false;
}

void TestEntryChecks::filterWithoutField() {
    QFETCH(QString, locale);
    QFETCH(uint, key);
    QFETCH(bool, passes);
    const KeyCode result =
        EntryChecks::filterNumericKey(KeyCode(key), nullptr, nullptr, localeMarks(locale));
    QCOMPARE(uint(result), passes ? key : 0u);
}

void TestEntryChecks::enterMovesFocusOnlyToEnabledNext_data() {
    QTest::addColumn<bool>("hasNext");
    QTest::addColumn<bool>("nextEnabled");
    QTest::addColumn<EventLog>("events");
    QTest::newRow("enabled next takes the focus") << true << true << EventLog({"focus next"});
    QTest::newRow("disabled next leaves it") << true << false << EventLog();
    QTest::newRow("no next") << false << false << EventLog();
}

void TestEntryChecks::enterMovesFocusOnlyToEnabledNext() {
    QFETCH(bool, hasNext);
    QFETCH(bool, nextEnabled);
    QFETCH(EventLog, events);

    EventLog log;
    FakeField field(log, "7", "###0.0");
    FakeTarget next(log, "next");
    next.enabled = nextEnabled;
    const KeyCode result =
        EntryChecks::filterNumericKey(13, &field, hasNext ? &next : nullptr, localeMarks("C"));
    QCOMPARE(uint(result), 13u);
    QCOMPARE(log, events);
    QCOMPARE(qText(field.text()), QString("7"));
}

QTEST_GUILESS_MAIN(TestEntryChecks)
#include "tst_entry_checks.moc"
