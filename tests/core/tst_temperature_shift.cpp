// The ionization data beside the buffer table, the pKa it gives at another temperature and the
// search on those pKa values. The expected figures are the ones buffer users know (the
// compilation's coefficients at 25 °C) and, for the ranking, the test's own working of the
// compilation's equation in its ln K form with the printed values typed in here again.
#include "core/buffer_search.h"
#include "core/ionization_data.h"
#include "core/temperature_shift.h"
#include "tests/support/search_ranking.h"

#include <QtTest>
#include <algorithm>
#include <cmath>
#include <map>

using namespace BufferData;

using TestSupport::currentRanking;
using TestSupport::Ranking;

namespace {

const BufferRecord& recordAt(int slot) {
    return buffers[static_cast<std::size_t>(slot)];
}

// dpK/dT at 25 °C, from the pKa one degree either side.
double coefficientAt25(int slot) {
    const std::optional<float> below = pKaAt(recordAt(slot), 24.0);
    const std::optional<float> above = pKaAt(recordAt(slot), 26.0);
    if (!below || !above) {
        return std::nan("");
    }
    return (double(*above) - double(*below)) / 2.0;
}

// ΔrH° in kJ/mol and ΔrCp° in J/(K·mol) as the compilation prints them, for the records that can
// come within 0.5 of pH 9.0 somewhere between 4 and 60 °C; every other record stays further off.
struct Printed {
    double enthalpy;
    double heatCapacity;
};
const std::map<int, Printed> nearPH9{
    {23, {47.45, -59}}, // Tris
    {24, {31.37, -53}}, // Tricine
    {25, {26.34, 0}},   // Bicine
    {26, {40.4, 15}},   // TAPS
    {27, {13.8, -240}}, // Borate
    {28, {50.52, 26}},  // Ethanolamine
    {29, {39.55, 9}},   // CHES
    {30, {44.2, -57}},  // Glycine
    {31, {48.1, 57}},   // CAPS
    {32, {55.34, 33}},  // Methylamine
};

// ln K(T) = ln K(θ) − ΔrH°/R·(1/T − 1/θ) + ΔrCp°/R·(ln(T/θ) + θ/T − 1), then pK = −ln K / ln 10.
double independentPKa(double pKaAt25, Printed printed, double celsius) {
    const double r = 8.31451;
    const double theta = 298.15;
    const double t = 273.15 + celsius;
    const double lnK = -pKaAt25 * std::log(10.0) -
                       printed.enthalpy * 1000.0 / r * (1 / t - 1 / theta) +
                       printed.heatCapacity / r * (std::log(t / theta) + theta / t - 1);
    return -lnK / std::log(10.0);
}

} // namespace

class TestTemperatureShift : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { loadBufferTable(); }

    void everyRowNamesItsRecordAndSource_data();
    void everyRowNamesItsRecordAndSource();
    void coefficientsAt25C_data();
    void coefficientsAt25C();
    void trisForPH7_4At37C();
    void recordsWithoutDataHaveNoShift_data();
    void recordsWithoutDataHaveNoShift();
    void rankingAtTemperature_data();
    void rankingAtTemperature();
    void at25CTheSearchIsTodays();
};

void TestTemperatureShift::everyRowNamesItsRecordAndSource_data() {
    QTest::addColumn<int>("slot");
    for (int slot = 1; slot <= ionizationRowCount; ++slot) {
        const IonizationRow& row = ionizationTable()[static_cast<std::size_t>(slot - 1)];
        QTest::addRow("%d %s", slot, std::string(row.name).c_str()) << slot;
    }
}

void TestTemperatureShift::everyRowNamesItsRecordAndSource() {
    QFETCH(int, slot);
    QCOMPARE(int(bufferCount), ionizationRowCount);
    const IonizationRow& row = ionizationTable()[static_cast<std::size_t>(slot - 1)];
    // The row stands beside its record and is the one the record finds.
    QCOMPARE(ionizationOf(recordAt(slot)), &row);
    QVERIFY(!row.step.empty());
    const QString source = QString::fromUtf8(row.source.data(), qsizetype(row.source.size()));
    QVERIFY2(source.contains("Goldberg, Kishore and Lennen (2002)"), qPrintable(source));
    if (row.enthalpy) {
        QVERIFY2(source.contains(QRegularExpression("Table 7\\.\\d+")), qPrintable(source));
        QVERIFY(row.heatCapacity.has_value());
    } else {
        QVERIFY(!row.heatCapacity);
        QVERIFY2(source.contains("no data"), qPrintable(source));
    }
}

void TestTemperatureShift::coefficientsAt25C_data() {
    QTest::addColumn<int>("slot");
    QTest::addColumn<double>("perKelvin");

    QTest::newRow("Tris 23") << 23 << -0.028;
    QTest::newRow("HEPES 22") << 22 << -0.012;
    QTest::newRow("MOPS 19") << 19 << -0.012;
    QTest::newRow("MES 12") << 12 << -0.009;
    QTest::newRow("Phosphate 20, second step") << 20 << -0.002;
    QTest::newRow("Acetate 7") << 7 << 0.0;
}

void TestTemperatureShift::coefficientsAt25C() {
    QFETCH(int, slot);
    QFETCH(double, perKelvin);
    const double coefficient = coefficientAt25(slot);
    QVERIFY2(std::fabs(coefficient - perKelvin) <= 0.003,
             qPrintable(QString::number(coefficient, 'f', 5)));
}

void TestTemperatureShift::trisForPH7_4At37C() {
    const IonizationRow* tris = ionizationOf(recordAt(23));
    QVERIFY(tris != nullptr);
    const std::optional<double> shift = pKShift(*tris, 37.0);
    QVERIFY(shift.has_value());
    // Made at 25 °C to pH 7.72, the solution is at pH 7.4 at 37 °C.
    QVERIFY2(std::fabs(7.4 - *shift - 7.72) < 0.005, qPrintable(QString::number(7.4 - *shift)));
    QCOMPARE(pKShift(*tris, 25.0), std::optional<double>(0.0));
}

void TestTemperatureShift::recordsWithoutDataHaveNoShift_data() {
    QTest::addColumn<int>("slot");
    QTest::newRow("Chloroacetate 3") << 3;
    QTest::newRow("Formate 5") << 5;
    QTest::newRow("Benzoate 6") << 6;
    QTest::newRow("Propionate 9") << 9;
    QTest::newRow("Pyridine 10") << 10;
    QTest::newRow("Piperidine 33") << 33;
}

void TestTemperatureShift::recordsWithoutDataHaveNoShift() {
    QFETCH(int, slot);
    QVERIFY(!pKaAt(recordAt(slot), 37.0));
    // A record added by hand has no row at all.
    BufferRecord stranger = recordAt(slot);
    stranger.pKa += 0.01f;
    QCOMPARE(ionizationOf(stranger), nullptr);
}

void TestTemperatureShift::rankingAtTemperature_data() {
    QTest::addColumn<double>("celsius");
    for (const double celsius : {4.0, 25.0, 37.0, 60.0}) {
        QTest::addRow("pH 9.0 at %g °C", celsius) << celsius;
    }
}

void TestTemperatureShift::rankingAtTemperature() {
    QFETCH(double, celsius);
    const double pH = 9.0;
    struct Candidate {
        int slot;
        float distance;
    };
    std::vector<Candidate> expected;
    for (const auto& [slot, printed] : nearPH9) {
        const auto pKa =
            static_cast<float>(independentPKa(double(recordAt(slot).pKa), printed, celsius));
        const auto distance = static_cast<float>(std::fabs(double(pKa) - pH));
        if (distance <= 0.5f) {
            expected.push_back({slot, distance});
        }
    }
    std::ranges::sort(expected, {}, &Candidate::distance);
    // No two near enough for the two workings' last bits to swap them.
    for (std::size_t i = 1; i < expected.size(); ++i) {
        QVERIFY(expected[i].distance - expected[i - 1].distance > 1e-4f);
    }
    Ranking wanted;
    for (const Candidate& candidate : expected) {
        wanted << candidate.slot;
    }
    QVERIFY(wanted.size() >= 3);

    findSuitableBuffersAt(pH, celsius);
    QCOMPARE(currentRanking(), wanted);
    for (int r = 1; r <= suitableCount; ++r) {
        QVERIFY(std::fabs(suitableDistance[r] - expected[std::size_t(r - 1)].distance) < 1e-5f);
    }
}

void TestTemperatureShift::at25CTheSearchIsTodays() {
    for (int tenths = 0; tenths <= 130; ++tenths) {
        const double pH = tenths / 10.0;
        findSuitableBuffers(pH);
        const Ranking today = currentRanking();
        const auto distances = suitableDistance;
        findSuitableBuffersAt(pH, 25.0);
        QCOMPARE(currentRanking(), today);
        for (int r = 1; r <= suitableCount; ++r) {
            QVERIFY(suitableDistance[r] == distances[r]);
        }
    }
}

QTEST_APPLESS_MAIN(TestTemperatureShift)
#include "tst_temperature_shift.moc"
