// Numbers as the JSON and CSV answers write them: a 32-bit table value as its own shortest text
// (also once QJsonDocument has written the double it becomes), the mass with the recipe's four
// decimals and the water in whole millilitres, always with ".", also where the C library's
// decimal mark is "," (the run in de_DE).
#include "app/answer/answer_numbers.h"
#include "core/buffer_table.h"
#include "tests/support/c_locale.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {

// What QJsonDocument writes for a number, as a JSON reader sees it.
QByteArray jsonOf(double value) {
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

Recipe::Figures figures(float mass, double water) {
    Recipe::Figures figures;
    figures.mass = mass;
    figures.water = water;
    return figures;
}

} // namespace

class TestAnswerNumbers : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void floatsInTheirShortestForm_data();
    void floatsInTheirShortestForm();
    void everyTableValueAsTheTableGivesIt();
    void figuresAsTheRecipeShowsThem_data();
    void figuresAsTheRecipeShowsThem();
};

void TestAnswerNumbers::initTestCase() {
    const std::string failure = TestSupport::takeLocaleOfTheRun();
    QVERIFY2(failure.empty(), failure.c_str());
}

void TestAnswerNumbers::floatsInTheirShortestForm_data() {
    QTest::addColumn<float>("number");
    QTest::addColumn<QByteArray>("text");

    // Widened to double, 6.21f is 6.210000038146973.
    QTest::newRow("pKa 6.21") << 6.21f << QByteArray("6.21");
    QTest::newRow("molar mass 195.2") << 195.2f << QByteArray("195.2");
    QTest::newRow("whole") << 2.0f << QByteArray("2");
    // A distance that is no short decimal keeps the digits that tell it from its neighbours.
    QTest::newRow("distance 0.29000002") << 0.29000002f << QByteArray("0.29000002");
    QTest::newRow("negative") << -0.5f << QByteArray("-0.5");
}

void TestAnswerNumbers::floatsInTheirShortestForm() {
    QFETCH(float, number);
    QFETCH(QByteArray, text);

    QCOMPARE(QByteArray::fromStdString(App::shortestText(number)), text);
    QCOMPARE(jsonOf(App::shortestValue(number)), text);
    // And it reads back as the very float.
    QCOMPARE(static_cast<float>(App::shortestValue(number)), number);
}

// The table's pKa and molar masses, as the table's source writes them, come out of the answers
// alike: "121.4", not "121.40000152587891".
void TestAnswerNumbers::everyTableValueAsTheTableGivesIt() {
    BufferData::loadBufferTable();
    QCOMPARE(BufferData::bufferCount, 34);
    const QList<QByteArray> pKas{"2",    "2.15", "2.88",  "1.13",  "3.75",  "4.2",  "4.76",
                                 "4.76", "4.86", "5.23",  "5.55",  "6.21",  "6.4",  "6.46",
                                 "6.91", "7.1",  "6.99",  "7.26",  "7.31",  "7.2",  "7.61",
                                 "7.66", "8.06", "8.26",  "8.46",  "8.51",  "9.24", "9.5",
                                 "9.41", "9.6",  "10.51", "10.62", "11.12", "12.33"};
    const QList<QByteArray> masses{"116.1",  "98",    "94.5",  "192.12", "46.03", "122.1", "60.05",
                                   "192.12", "74.05", "79.1",  "86.14",  "195.2", "294.1", "209.2",
                                   "190.2",  "302.4", "182.2", "213.3",  "209.3", "120",   "229.25",
                                   "238.3",  "121.4", "179.2", "163.2",  "243.3", "61.83", "61.1",
                                   "207.3",  "75.07", "221.3", "31.1",   "85.15", "268.07"};
    for (int slot = 1; slot <= 34; ++slot) {
        const BufferData::BufferRecord& record = BufferData::buffers[slot];
        QCOMPARE(jsonOf(App::shortestValue(record.pKa)), pKas[slot - 1]);
        QCOMPARE(jsonOf(App::shortestValue(record.molarMass)), masses[slot - 1]);
    }
}

void TestAnswerNumbers::figuresAsTheRecipeShowsThem_data() {
    QTest::addColumn<float>("mass");
    QTest::addColumn<double>("water");
    QTest::addColumn<QString>("massText");
    QTest::addColumn<double>("massValue");
    QTest::addColumn<QByteArray>("massJson");
    QTest::addColumn<QString>("waterText");
    QTest::addColumn<double>("waterValue");

    // MES at 50 mM in 100 ml: the float lies just above 0.976.
    QTest::newRow("MES, 50 mM, 100 ml")
        << 0.976f << 80.0 << "0.9760" << 0.976 << QByteArray("0.976") << "80" << 80.0;
    // The float 0.10021 is 0.100209996..., which the JSON would otherwise show.
    QTest::newRow("four decimals of 0.10021")
        << 0.10021f << 8.8 << "0.1002" << 0.1002 << QByteArray("0.1002") << "9" << 9.0;
    QTest::newRow("Maleate, 1 mM, 10 ml")
        << 0.001161f << 8.0 << "0.0012" << 0.0012 << QByteArray("0.0012") << "8" << 8.0;
    QTest::newRow("Citrate, 250 mM, 500 ml")
        << 36.7625f << 400.0 << "36.7625" << 36.7625 << QByteArray("36.7625") << "400" << 400.0;
    QTest::newRow("water 10.4") << 0.0337f << 10.4 << "0.0337" << 0.0337 << QByteArray("0.0337")
                                << "10" << 10.0;
}

void TestAnswerNumbers::figuresAsTheRecipeShowsThem() {
    QFETCH(float, mass);
    QFETCH(double, water);
    QFETCH(QString, massText);
    QFETCH(double, massValue);
    QFETCH(QByteArray, massJson);
    QFETCH(QString, waterText);
    QFETCH(double, waterValue);

    const Recipe::Figures shown = figures(mass, water);
    QCOMPARE(QString::fromStdString(App::massText(shown)), massText);
    QCOMPARE(App::shownMass(shown), massValue);
    QCOMPARE(QString::fromStdString(App::waterText(shown)), waterText);
    QCOMPARE(App::shownWater(shown), waterValue);
    // The JSON holds no digit the recipe does not show.
    QCOMPARE(jsonOf(App::shownMass(shown)), massJson);
}

QTEST_GUILESS_MAIN(TestAnswerNumbers)

#include "tst_answer_numbers.moc"
