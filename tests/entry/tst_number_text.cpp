#include "entry/format_text.h"
#include "entry/number_text.h"
#include "entry/parse_number.h"
#include "entry/round_half_even.h"
#include "tests/entry/locale_marks.h"
#include "tests/support/c_locale.h"

#include <QElapsedTimer>
#include <QLocale>
#include <QTest>
#include <cmath>
#include <limits>
#include <string>

using NumberText::NumberFormat;

namespace {

QByteArray exactText(double value) {
    return QByteArray::number(value, 'g', 17);
}

// QCOMPARE on doubles is fuzzy; conversions must be exact.
bool sameDouble(double a, double b) {
    return a == b && std::signbit(a) == std::signbit(b);
}

std::string repeated(char c, std::size_t n) {
    return std::string(n, c);
}

} // namespace

class TestNumberText : public QObject {
    Q_OBJECT

private slots:
    // The runs in other locales (tests/CMakeLists.txt) check that its locale took effect.
    void initTestCase();

    void fixtureMarksMatchQtLocales_data();
    void fixtureMarksMatchQtLocales();

    void parseNumberReads_data();
    void parseNumberReads();
    void parseNumberRejects_data();
    void parseNumberRejects();
    void parseNumberRoundsCorrectly_data();
    void parseNumberRoundsCorrectly();
    void hugeTextsAreHandledInLinearTime();

    void leadingValue_data();
    void leadingValue();

    void roundHalfEven_data();
    void roundHalfEven();

    void numberTextOfDouble_data();
    void numberTextOfDouble();
    void numberTextOfFloat_data();
    void numberTextOfFloat();

    void formatValue_data();
    void formatValue();
    void formatTextOfText_data();
    void formatTextOfText();
    void padToFiveCharacters_data();
    void padToFiveCharacters();
    void pKaColumnEntry_data();
    void pKaColumnEntry();

    void decimalSeparator_data();
    void decimalSeparator();
};

void TestNumberText::initTestCase() {
    const std::string mismatch = TestSupport::takeLocaleOfTheRun();
    QVERIFY2(mismatch.empty(), mismatch.c_str());
}

// The marks the tests use stand for what the desktop really hands the program.
void TestNumberText::fixtureMarksMatchQtLocales_data() {
    QTest::addColumn<QString>("locale");
    QTest::newRow("C") << "C";
    QTest::newRow("en_US") << "en_US";
    QTest::newRow("de_DE") << "de_DE";
    QTest::newRow("fr_FR groups with U+202F") << "fr_FR";
    QTest::newRow("de_CH groups with U+2019") << "de_CH";
}

void TestNumberText::fixtureMarksMatchQtLocales() {
    QFETCH(QString, locale);
    const QLocale qt(locale);
    const NumberFormat marks = localeMarks(locale);
    QCOMPARE(qText(marks.decimal), qt.decimalPoint());
    QCOMPARE(qText(marks.group), qt.groupSeparator());
}

void TestNumberText::parseNumberReads_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");

    QTest::newRow("C: whole number") << "C"
                                     << "7" << 7.0;
    QTest::newRow("C: leading zeros") << "C"
                                      << "007" << 7.0;
    QTest::newRow("C: spaces at both ends") << "C"
                                            << "  6.5  " << 6.5;
    QTest::newRow("C: mark first") << "C"
                                   << ".5" << 0.5;
    QTest::newRow("C: mark last") << "C"
                                  << "5." << 5.0;
    QTest::newRow("C: minus") << "C"
                              << " -3.25" << -3.25;
    QTest::newRow("C: plus") << "C"
                             << "+2" << 2.0;
    QTest::newRow("C: minus zero") << "C"
                                   << "-0" << -0.0;
    QTest::newRow("C: grouping 0,1 reads 1") << "C"
                                             << "0,1" << 1.0;
    QTest::newRow("C: grouped thousands") << "C"
                                          << "1,234.5" << 1234.5;
    QTest::newRow("C: grouping in the fraction") << "C"
                                                 << "0.1,2" << 0.12;
    QTest::newRow("en_US: grouped millions") << "en_US"
                                             << "1,234,567" << 1234567.0;
    QTest::newRow("de_DE: 0,1 is a tenth") << "de_DE"
                                           << "0,1" << 0.1;
    QTest::newRow("de_DE: grouped with .") << "de_DE"
                                           << "1.234,5" << 1234.5;
    QTest::newRow("de_DE: a pasted 6.5 groups to 65") << "de_DE"
                                                      << "6.5" << 65.0;
    QTest::newRow("de_DE: mark first") << "de_DE"
                                       << ",5" << 0.5;
    QTest::newRow("fr_FR: narrow no-break space groups")
        << "fr_FR" << QString::fromUtf8("1\u202F234,5") << 1234.5;
    QTest::newRow("de_CH: U+2019 groups") << "de_CH" << QString::fromUtf8("1\u2019234.5") << 1234.5;
    QTest::newRow("de_CH: apostrophe groups") << "de_CH_apostrophe"
                                              << "12'345.25" << 12345.25;
    QTest::newRow("ar_EG: multi-byte decimal mark")
        << "ar_EG" << QString::fromUtf8("6\u066B5") << 6.5;
    QTest::newRow("C: far below the smallest double becomes 0")
        << "C" << QString::fromStdString("0." + repeated('0', 400) + "1") << 0.0;
}

void TestNumberText::parseNumberReads() {
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(double, expected);
    const std::optional<double> value =
        NumberText::parseNumber(text.toStdString(), localeMarks(locale));
    QVERIFY(value.has_value());
    QVERIFY2(sameDouble(*value, expected), exactText(*value));
}

void TestNumberText::parseNumberRejects_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QByteArray>("text"); // bytes, so malformed UTF-8 and NUL can be given

    QTest::newRow("empty") << "C" << QByteArray("");
    QTest::newRow("spaces only") << "C" << QByteArray("   ");
    QTest::newRow("lone mark") << "C" << QByteArray(".");
    QTest::newRow("lone minus") << "C" << QByteArray("-");
    QTest::newRow("minus and mark") << "C" << QByteArray("-.");
    QTest::newRow("letters") << "C" << QByteArray("abc");
    QTest::newRow("trailing letters") << "C" << QByteArray("12abc");
    QTest::newRow("exponent") << "C" << QByteArray("1e5");
    QTest::newRow("nan") << "C" << QByteArray("nan");
    QTest::newRow("inf") << "C" << QByteArray("inf");
    QTest::newRow("hex") << "C" << QByteArray("0x10");
    QTest::newRow("two marks") << "C" << QByteArray("1.2.3");
    QTest::newRow("two signs") << "C" << QByteArray("--5");
    QTest::newRow("space after sign") << "C" << QByteArray("- 5");
    QTest::newRow("sign behind") << "C" << QByteArray("5-");
    QTest::newRow("space inside") << "C" << QByteArray("5 5");
    QTest::newRow("tab ahead") << "C" << QByteArray("\t5");
    QTest::newRow("line break behind") << "C" << QByteArray("5\n");
    QTest::newRow("NUL inside") << "C"
                                << QByteArray("5\0"
                                              "5",
                                              3);
    QTest::newRow("grouping mark alone") << "C" << QByteArray(",");
    QTest::newRow("grouping mark first") << "C" << QByteArray(",5");
    QTest::newRow("grouping mark last") << "C" << QByteArray("5,");
    QTest::newRow("grouping marks doubled") << "C" << QByteArray("1,,000");
    QTest::newRow("grouping mark beside decimal mark") << "C" << QByteArray("1,.5");
    QTest::newRow("de_DE: decimal marks doubled") << "de_DE" << QByteArray("7,,5");
    QTest::newRow("de_DE: two decimal marks") << "de_DE" << QByteArray("1,2,3");
    QTest::newRow("fr_FR: plain space is no grouping mark") << "fr_FR" << QByteArray("1 234");
    QTest::newRow("fr_FR: cut grouping mark") << "fr_FR"
                                              << QByteArray("1\xE2\x80"
                                                            "234");
    QTest::newRow("fr_FR: malformed byte") << "fr_FR" << QByteArray("1\xFF");
    QTest::newRow("de_CH: comma is neither mark") << "de_CH" << QByteArray("0,1");
    QTest::newRow("full-width digit") << "C" << QByteArray("\xEF\xBC\x95"); // U+FF15
    QTest::newRow("Arabic-Indic digit") << "C" << QByteArray("\xD9\xA5");   // U+0665
    QTest::newRow("too large for a double") << "C" << QByteArray(repeated('9', 400).c_str());
}

void TestNumberText::parseNumberRejects() {
    QFETCH(QString, locale);
    QFETCH(QByteArray, text);
    const std::optional<double> value = NumberText::parseNumber(
        std::string_view(text.constData(), text.size()), localeMarks(locale));
    QVERIFY2(!value.has_value(), value ? exactText(*value) : QByteArray());
}

// The text must come back as the double nearest to its decimal value, not one a naive digit
// loop accumulates.
void TestNumberText::parseNumberRoundsCorrectly_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    QTest::newRow("0.1") << "0.1" << 0.1;
    QTest::newRow("2.675") << "2.675" << 2.675;
    QTest::newRow("many digits of 0.1") << "0.1000000000000000055511151231257827" << 0.1;
    QTest::newRow("2^53 + 1 ties to even") << "9007199254740993" << 9007199254740992.0;
    QTest::newRow("2^53 + 3 ties to even") << "9007199254740995" << 9007199254740996.0;
    QTest::newRow("largest double")
        << "179769313486231570" + QString(291, '0') << 1.7976931348623157e308;
    QTest::newRow("smallest subnormal")
        << "0." + QString(323, '0') + "5" << 4.9406564584124654e-324;
}

void TestNumberText::parseNumberRoundsCorrectly() {
    QFETCH(QString, text);
    QFETCH(double, expected);
    const std::optional<double> value =
        NumberText::parseNumber(text.toStdString(), localeMarks("C"));
    QVERIFY(value.has_value());
    QVERIFY2(sameDouble(*value, expected), exactText(*value));
}

// A pasted text can be arbitrarily long; a second pass per character would take hours here.
void TestNumberText::hugeTextsAreHandledInLinearTime() {
    const NumberFormat marks = localeMarks("C");
    const std::size_t n = 1'000'000;
    QElapsedTimer timer;
    timer.start();

    QVERIFY(!NumberText::parseNumber(repeated('7', n), marks).has_value());
    QVERIFY(!NumberText::parseNumber(repeated('.', n), marks).has_value());
    // Every "," stands between digits and is skipped: one long run of digits, too large.
    std::string grouped;
    for (std::size_t i = 0; i < n / 4; ++i) {
        grouped += "1,00";
    }
    QVERIFY(!NumberText::parseNumber(grouped, marks).has_value());
    const double tiny = NumberText::parseNumber("0." + repeated('0', n), marks).value_or(-1.0);
    QVERIFY(sameDouble(tiny, 0.0));
    const double leading = NumberText::leadingValue(repeated('9', n) + "x", marks);
    QVERIFY(std::isfinite(leading) && leading > 1e307);
    QCOMPARE(NumberText::leadingValue(repeated(' ', n), marks), 0.0);
    QCOMPARE(NumberText::formatText(repeated('x', n), "###0.0", marks).size(), n);
    QCOMPARE(NumberText::formatText(repeated('x', n), "@@@@@", marks).size(), n);

    QVERIFY2(timer.elapsed() < 5000, QByteArray::number(timer.elapsed()) + " ms");
}

void TestNumberText::leadingValue_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");

    QTest::newRow("leading zeros") << "C"
                                   << "007" << 7.0;
    QTest::newRow("digits then letters") << "C"
                                         << "12abc" << 12.0;
    QTest::newRow("empty") << "C"
                           << "" << 0.0;
    QTest::newRow("letters only") << "C"
                                  << "abc" << 0.0;
    QTest::newRow("fraction then letter") << "C"
                                          << "3.7x" << 3.7;
    QTest::newRow("mark first") << "C"
                                << ".5" << 0.5;
    QTest::newRow("mark then letter") << "C"
                                      << "5.x" << 5.0;
    QTest::newRow("lone mark") << "C"
                               << "." << 0.0;
    QTest::newRow("lone minus") << "C"
                                << "-" << 0.0;
    QTest::newRow("negative then letter") << "C"
                                          << "-2x" << -2.0;
    QTest::newRow("spaces ahead and a word behind") << "C"
                                                    << "  4 copies" << 4.0;
    QTest::newRow("exponent not read") << "C"
                                       << "1e5" << 1.0;
    QTest::newRow("second mark ends it") << "C"
                                         << "1.2.3" << 1.2;
    QTest::newRow("grouped then word") << "C"
                                       << "1,000 pcs" << 1000.0;
    QTest::newRow("grouping mark without digit behind") << "C"
                                                        << "1,x" << 1.0;
    QTest::newRow("de_DE: decimal comma") << "de_DE"
                                          << "2,5kg" << 2.5;
    QTest::newRow("fr_FR: grouped") << "fr_FR" << QString::fromUtf8("1\u202F000 g") << 1000.0;
}

void TestNumberText::leadingValue() {
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(double, expected);
    const double value = NumberText::leadingValue(text.toStdString(), localeMarks(locale));
    QVERIFY2(sameDouble(value, expected), exactText(value));
}

void TestNumberText::roundHalfEven_data() {
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("expected");
    QTest::newRow("2.5 to 2") << 2.5 << 2.0;
    QTest::newRow("3.5 to 4") << 3.5 << 4.0;
    QTest::newRow("-2.5 to -2") << -2.5 << -2.0;
    QTest::newRow("-3.5 to -4") << -3.5 << -4.0;
    QTest::newRow("0.5 to 0") << 0.5 << 0.0;
    QTest::newRow("1.5 to 2") << 1.5 << 2.0;
    QTest::newRow("2.4 down") << 2.4 << 2.0;
    QTest::newRow("2.6 up") << 2.6 << 3.0;
    QTest::newRow("just above a half") << 2.5000000000000004 << 3.0;
    QTest::newRow("largest double below 0.5") << 0.49999999999999994 << 0.0;
    QTest::newRow("half at 2^52") << 4503599627370495.5 << 4503599627370496.0;
    QTest::newRow("large whole value") << 1e300 << 1e300;
}

void TestNumberText::roundHalfEven() {
    QFETCH(double, x);
    QFETCH(double, expected);
    const double value = NumberText::roundHalfEven(x);
    QVERIFY2(value == expected, exactText(value));
}

void TestNumberText::numberTextOfDouble_data() {
    QTest::addColumn<double>("x");
    QTest::addColumn<QString>("expected");
    QTest::newRow("whole value, no mark") << 100.0 << " 100";
    QTest::newRow("fraction") << 25.5 << " 25.5";
    QTest::newRow("zero") << 0.0 << " 0";
    QTest::newRow("minus zero prints as zero") << -0.0 << " 0";
    QTest::newRow("below 1 keeps the zero") << 0.5 << " 0.5";
    QTest::newRow("small") << 0.0012 << " 0.0012";
    QTest::newRow("smallest written out") << 0.0001 << " 0.0001";
    QTest::newRow("rounds up into written-out range") << 0.00009999999999999999 << " 0.0001";
    QTest::newRow("below 1E-04 in exponent form") << 0.00005 << " 5E-05";
    QTest::newRow("tiny") << 1.25e-300 << " 1.25E-300";
    QTest::newRow("negative") << -3.0 << "-3";
    QTest::newRow("negative fraction") << -0.25 << "-0.25";
    QTest::newRow("sum rounded to 15 digits") << 0.1 + 0.2 << " 0.3";
    QTest::newRow("one third") << 1.0 / 3.0 << " 0.333333333333333";
    QTest::newRow("two thirds rounds") << 2.0 / 3.0 << " 0.666666666666667";
    QTest::newRow("rounds to ten") << 9.9999999999999999 << " 10";
    QTest::newRow("no grouping") << 123456.789 << " 123456.789";
    QTest::newRow("largest written out") << 999999999999999.0 << " 999999999999999";
    QTest::newRow("1E+15 in exponent form") << 1e15 << " 1E+15";
    QTest::newRow("1.5E+15") << 1.5e15 << " 1.5E+15";
    QTest::newRow("17 digits cut to 15") << 12345678901234567.0 << " 1.23456789012346E+16";
    QTest::newRow("huge negative") << -1e300 << "-1E+300";
    QTest::newRow("float widened shows its binary digits") << double(0.1f) << " 0.100000001490116";
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << " NaN";
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << " Inf";
    QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity() << "-Inf";
}

void TestNumberText::numberTextOfDouble() {
    QFETCH(double, x);
    QFETCH(QString, expected);
    QCOMPARE(qText(NumberText::numberText(x)), expected);
}

void TestNumberText::numberTextOfFloat_data() {
    QTest::addColumn<float>("x");
    QTest::addColumn<QString>("expected");
    QTest::newRow("6.21") << 6.21f << " 6.21";
    QTest::newRow("4.76") << 4.76f << " 4.76";
    QTest::newRow("0.1") << 0.1f << " 0.1";
    QTest::newRow("whole") << 20.0f << " 20";
    QTest::newRow("one third to 7 digits") << 1.0f / 3.0f << " 0.3333333";
    QTest::newRow("negative") << -7.5f << "-7.5";
    QTest::newRow("mass 0.0952") << 0.0952f << " 0.0952";
    QTest::newRow("9 digits cut to 7") << 123456789.0f << " 123456800";
    QTest::newRow("1E+20") << 1e20f << " 1E+20";
    QTest::newRow("minus zero") << -0.0f << " 0";
}

void TestNumberText::numberTextOfFloat() {
    QFETCH(float, x);
    QFETCH(QString, expected);
    QCOMPARE(qText(NumberText::numberText(x)), expected);
}

void TestNumberText::formatValue_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");

    QTest::newRow("###0.0 adds a decimal") << "C" << 7.0 << "###0.0"
                                           << "7.0";
    QTest::newRow("###0.00 adds two") << "C" << 25.0 << "###0.00"
                                      << "25.00";
    QTest::newRow("###0 whole") << "C" << 100.0 << "###0"
                                << "100";
    QTest::newRow("0 rounds up") << "C" << 8.8 << "0"
                                 << "9";
    QTest::newRow("0.00 of a float pKa") << "C" << double(6.21f) << "0.00"
                                         << "6.21";
    QTest::newRow("0.0000 of a float mass") << "C" << double(0.0952f) << "0.0000"
                                            << "0.0952";
    QTest::newRow("0.0000 pads") << "C" << 12.3 << "0.0000"
                                 << "12.3000";
    QTest::newRow("digit ahead of the mark") << "C" << 0.5 << "0.00"
                                             << "0.50";
    QTest::newRow("half away from zero: 0.5") << "C" << 0.5 << "0"
                                              << "1";
    QTest::newRow("half away from zero: 2.5") << "C" << 2.5 << "###0"
                                              << "3";
    QTest::newRow("half away from zero: -2.5") << "C" << -2.5 << "0"
                                               << "-3";
    QTest::newRow("half away from zero: 0.125") << "C" << 0.125 << "0.00"
                                                << "0.13";
    QTest::newRow("half away from zero: -1.25") << "C" << -1.25 << "###0.0"
                                                << "-1.3";
    QTest::newRow("half carries: 999.5") << "C" << 999.5 << "###0"
                                         << "1000";
    QTest::newRow("2.675 lies below the half") << "C" << 2.675 << "0.00"
                                               << "2.67";
    QTest::newRow("1.005 lies below the half") << "C" << 1.005 << "0.00"
                                               << "1.00";
    QTest::newRow("0.45 lies above the half") << "C" << 0.45 << "###0.0"
                                              << "0.5";
    QTest::newRow("rounding carries: 9.96") << "C" << 9.96 << "###0.0"
                                            << "10.0";
    QTest::newRow("no minus for a rounded zero") << "C" << -0.04 << "###0.0"
                                                 << "0.0";
    QTest::newRow("no minus for minus zero") << "C" << -0.0 << "0"
                                             << "0";
    QTest::newRow("negative") << "C" << -3.14159 << "0.00"
                              << "-3.14";
    QTest::newRow("no grouping") << "C" << 1234567.891 << "###0.00"
                                 << "1234567.89";
    QTest::newRow("large") << "C" << 1e20 << "###0"
                           << "100000000000000000000";
    QTest::newRow("de_DE: comma") << "de_DE" << 7.0 << "###0.0"
                                  << "7,0";
    QTest::newRow("de_DE: no grouping") << "de_DE" << 1234.5 << "###0.00"
                                        << "1234,50";
    QTest::newRow("fr_FR: no grouping") << "fr_FR" << 1234.5 << "###0.0"
                                        << "1234,5";
    QTest::newRow("de_CH: point") << "de_CH" << 1234.5 << "###0.0"
                                  << "1234.5";
    QTest::newRow("en_US: float pKa") << "en_US" << double(6.99f) << "0.00"
                                      << "6.99";
    QTest::newRow("ar_EG: own mark") << "ar_EG" << 6.5 << "###0.0" << QString::fromUtf8("6\u066B5");
    QTest::newRow("@@@@@ pads a number") << "C" << 6.21 << "@@@@@"
                                         << " 6.21";
    QTest::newRow("de_DE: @@@@@ with comma") << "de_DE" << 6.21 << "@@@@@"
                                             << " 6,21";
    QTest::newRow("@@@@@ leaves a long number") << "C" << 123456.5 << "@@@@@"
                                                << "123456.5";
    QTest::newRow("NaN") << "C" << std::numeric_limits<double>::quiet_NaN() << "0.00"
                         << "NaN";
    QTest::newRow("minus infinity") << "C" << -std::numeric_limits<double>::infinity() << "###0"
                                    << "-Inf";
}

void TestNumberText::formatValue() {
    QFETCH(QString, locale);
    QFETCH(double, value);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    QCOMPARE(qText(NumberText::formatText(value, pattern.toStdString(), localeMarks(locale))),
             expected);
}

void TestNumberText::formatTextOfText_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");

    QTest::newRow("7 with ###0.0") << "C"
                                   << "7"
                                   << "###0.0"
                                   << "7.0";
    QTest::newRow("blank-led 8.8 with 0") << "C"
                                          << " 8.8"
                                          << "0"
                                          << "9";
    QTest::newRow("5. with ###0.0") << "C"
                                    << "5."
                                    << "###0.0"
                                    << "5.0";
    QTest::newRow(".5 with ###0.00") << "C"
                                     << ".5"
                                     << "###0.00"
                                     << "0.50";
    QTest::newRow("13.04 shows as 13.0") << "C"
                                         << "13.04"
                                         << "###0.0"
                                         << "13.0";
    QTest::newRow("grouping dropped") << "C"
                                      << "1,234.5"
                                      << "###0.0"
                                      << "1234.5";
    QTest::newRow("empty stays empty") << "C"
                                       << ""
                                       << "###0.0"
                                       << "";
    QTest::newRow("letters unchanged") << "C"
                                       << "abc"
                                       << "###0.0"
                                       << "abc";
    QTest::newRow("spaces unchanged") << "C"
                                      << "   "
                                      << "0"
                                      << "   ";
    QTest::newRow("lone mark unchanged") << "C"
                                         << "."
                                         << "###0"
                                         << ".";
    QTest::newRow("de_DE: 6,5 stays") << "de_DE"
                                      << "6,5"
                                      << "###0.0"
                                      << "6,5";
    QTest::newRow("de_DE: 7 gains a comma") << "de_DE"
                                            << "7"
                                            << "###0.0"
                                            << "7,0";
    QTest::newRow("fr_FR: grouped text") << "fr_FR" << QString::fromUtf8("1\u202F250") << "###0.00"
                                         << "1250,00";
}

void TestNumberText::formatTextOfText() {
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    QCOMPARE(qText(NumberText::formatText(text.toStdString(), pattern.toStdString(),
                                          localeMarks(locale))),
             expected);
}

void TestNumberText::padToFiveCharacters_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("four characters get one space") << "6.21"
                                                   << " 6.21";
    QTest::newRow("five stay") << "10.51"
                               << "10.51";
    QTest::newRow("longer stay") << "123456"
                                 << "123456";
    QTest::newRow("empty becomes spaces") << ""
                                          << "     ";
    QTest::newRow("not read as a number") << "abc"
                                          << "  abc";
    QTest::newRow("blanks kept") << " 8.8"
                                 << "  8.8";
    QTest::newRow("characters counted, not bytes")
        << QString::fromUtf8("1\u202F2") << QString::fromUtf8("  1\u202F2");
}

void TestNumberText::padToFiveCharacters() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(qText(NumberText::formatText(text.toStdString(), "@@@@@", localeMarks("C"))),
             expected);
}

// How the buffer list writes a pKa: two decimals, then right-aligned to five characters.
void TestNumberText::pKaColumnEntry_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<float>("pKa");
    QTest::addColumn<QString>("expected");
    QTest::newRow("ACES") << "C" << 6.99f << " 6.99";
    QTest::newRow("CAPS") << "C" << 10.51f << "10.51";
    QTest::newRow("PIPES") << "C" << 7.1f << " 7.10";
    QTest::newRow("de_DE: ACES") << "de_DE" << 6.99f << " 6,99";
    QTest::newRow("fr_FR: CAPS") << "fr_FR" << 10.51f << "10,51";
}

void TestNumberText::pKaColumnEntry() {
    QFETCH(QString, locale);
    QFETCH(float, pKa);
    QFETCH(QString, expected);
    const NumberFormat marks = localeMarks(locale);
    const std::string twoDecimals = NumberText::formatText(pKa, "0.00", marks);
    QCOMPARE(qText(NumberText::formatText(twoDecimals, "@@@@@", marks)), expected);
}

void TestNumberText::decimalSeparator_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("expected");
    QTest::newRow("C") << "C"
                       << ".";
    QTest::newRow("en_US") << "en_US"
                           << ".";
    QTest::newRow("de_DE") << "de_DE"
                           << ",";
    QTest::newRow("fr_FR") << "fr_FR"
                           << ",";
    QTest::newRow("de_CH: comma neither mark") << "de_CH"
                                               << ".";
    QTest::newRow("de_CH with apostrophe") << "de_CH_apostrophe"
                                           << ".";
    QTest::newRow("ar_EG: its own mark") << "ar_EG" << QString::fromUtf8("\u066B");
}

void TestNumberText::decimalSeparator() {
    QFETCH(QString, locale);
    QFETCH(QString, expected);
    const NumberFormat marks = localeMarks(locale);
    const std::string mark = NumberText::decimalSeparator(marks);
    QCOMPARE(qText(mark), expected);
    // Whatever it gives, parseNumber must read it as the decimal mark.
    const std::optional<double> half = NumberText::parseNumber("0" + mark + "5", marks);
    QVERIFY(half.has_value());
    QCOMPARE(*half, 0.5);
}

QTEST_GUILESS_MAIN(TestNumberText)
#include "tst_number_text.moc"
