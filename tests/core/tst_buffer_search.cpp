#include "core/buffer_search.h"
#include "tests/support/search_ranking.h"

#include <QtTest>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

using namespace BufferData;

using TestSupport::currentRanking;
using TestSupport::Ranking;

namespace {

int rankOf(int tableSlot) {
    return int(currentRanking().indexOf(tableSlot));
}

constexpr float infinity = std::numeric_limits<float>::infinity();
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();

} // namespace

class TestBufferSearch : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { loadBufferTable(); }

    void ranking_data();
    void ranking();
    void equalPKaTieOrder_data();
    void equalPKaTieOrder();
    void slotsAboveCountKeepTheEarlierResult();
    void slotZeroIsNeverWritten();

    void pivotSlot_data();
    void pivotSlot();
    void sortByDistance_data();
    void sortByDistance();
    void emptyOrOutOfArrayRangeChangesNothing_data();
    void emptyOrOutOfArrayRangeChangesNothing();
};

void TestBufferSearch::ranking_data() {
    QTest::addColumn<double>("pH");
    QTest::addColumn<Ranking>("expected");

    QTest::newRow("pH 7.0: six results, no ties") << 7.0 << Ranking{17, 15, 16, 20, 18, 19};
    QTest::newRow("pH 4.8: equal pKa, later slot ranks first") << 4.8 << Ranking{8, 7, 9, 10};
    QTest::newRow("pH 5.0: equal pKa, table order kept") << 5.0 << Ranking{9, 10, 7, 8};
    QTest::newRow("pH 4.7: Citrate 8 before Acetate 7, Benzoate 6 at 0.5000002 left out")
        << 4.7 << Ranking{8, 7, 9};
    QTest::newRow("pH 3.7: Benzoate 6 at 0.4999998 listed") << 3.7 << Ranking{5, 6};
    QTest::newRow("pH 2.5: Maleate 1 at exactly 0.5 listed last") << 2.5 << Ranking{2, 3, 1};
    QTest::newRow("pH 6.5: Citrate 13 among five") << 6.5 << Ranking{14, 13, 12, 15, 17};
    QTest::newRow("pH 1.0: single result Citrate 4") << 1.0 << Ranking{4};
    QTest::newRow("pH 1.5: Maleate 1 at exactly 0.5 listed") << 1.5 << Ranking{4, 1};
    QTest::newRow("pH 9.0: Ethanolamine 28 at exactly 0.5 listed")
        << 9.0 << Ranking{27, 29, 26, 28};
    QTest::newRow("pH 10.0: Ethanolamine 28 at exactly 0.5 listed") << 10.0 << Ranking{30, 28};
    QTest::newRow("pH 11.7: nothing") << 11.7 << Ranking{};
    QTest::newRow("pH 12.9: nothing") << 12.9 << Ranking{};
    QTest::newRow("pH 13.0: nothing") << 13.0 << Ranking{};
    QTest::newRow("pH 0 (empty field): nothing") << 0.0 << Ranking{};
    QTest::newRow("pH 5.9: Citrate 13 at 0.5000001 left out") << 5.9 << Ranking{12, 11};
    QTest::newRow("pH 6.9: Citrate 13 at 0.4999999 listed")
        << 6.9 << Ranking{15, 17, 16, 20, 18, 19, 14, 13};
    QTest::newRow("pH 6.6: PIPES 16 at 0.4999999 listed, ACES 17 just ahead of MES 12")
        << 6.6 << Ranking{14, 13, 15, 17, 12, 16};
    QTest::newRow("pH 7.6: PIPES 16 at 0.5000001 left out")
        << 7.6 << Ranking{21, 22, 19, 18, 20, 23};
    QTest::newRow("pH 6.7: Phosphate 20 at 0.4999998 listed")
        << 6.7 << Ranking{15, 14, 17, 13, 16, 12, 20};
    QTest::newRow("pH 7.7: Phosphate 20 at 0.5000002 left out")
        << 7.7 << Ranking{22, 21, 23, 19, 18};
    QTest::newRow("pH 9.1: Glycine 30 at 0.5000004 left out") << 9.1 << Ranking{27, 29, 28};
    QTest::newRow("pH 10.1: Glycine 30 at 0.4999996 listed") << 10.1 << Ranking{31, 30};
}

void TestBufferSearch::ranking() {
    QFETCH(double, pH);
    QFETCH(Ranking, expected);

    findSuitableBuffers(pH);
    QCOMPARE(currentRanking(), expected);

    // The distances travel with their slots and end up ascending.
    for (int r = 1; r <= suitableCount; ++r) {
        const BufferRecord& record = buffers[suitableIndex[r]];
        const auto distance = static_cast<float>(std::fabs(double(record.pKa) - pH));
        QVERIFY2(suitableDistance[r] == distance, qPrintable(QString("rank %1").arg(r)));
        if (r > 1) {
            QVERIFY(suitableDistance[r - 1] <= suitableDistance[r]);
        }
    }
}

void TestBufferSearch::equalPKaTieOrder_data() {
    QTest::addColumn<double>("pH");
    QTest::addColumn<bool>("citrateFirst");

    for (int tenths = 43; tenths <= 52; ++tenths) {
        const double pH = tenths / 10.0; // the double nearest to 4.3, 4.4, ...
        QTest::addRow("pH %.1f: %s first", pH, tenths <= 49 ? "Citrate 8" : "Acetate 7")
            << pH << (tenths <= 49);
    }
}

void TestBufferSearch::equalPKaTieOrder() {
    QFETCH(double, pH);
    QFETCH(bool, citrateFirst);

    findSuitableBuffers(pH);
    const int citrate = rankOf(8);
    const int acetate = rankOf(7);
    QVERIFY(citrate >= 0);
    QVERIFY(acetate >= 0);
    QCOMPARE(citrate < acetate, citrateFirst);
}

void TestBufferSearch::slotsAboveCountKeepTheEarlierResult() {
    findSuitableBuffers(7.0);
    QCOMPARE(int(suitableCount), 6);
    const auto indexes = suitableIndex;
    const auto distances = suitableDistance;

    findSuitableBuffers(1.0);
    QCOMPARE(currentRanking(), Ranking{4});
    for (int r = 2; r < tableSlots; ++r) {
        QCOMPARE(int(suitableIndex[r]), int(indexes[r]));
        QVERIFY(suitableDistance[r] == distances[r]);
    }

    findSuitableBuffers(11.7);
    QCOMPARE(int(suitableCount), 0);
    QCOMPARE(int(suitableIndex[1]), 4);
    QCOMPARE(int(suitableIndex[2]), int(indexes[2]));
}

void TestBufferSearch::slotZeroIsNeverWritten() {
    // A value that would sort last if slot 0 were ever part of the ranking.
    suitableIndex[0] = 99;
    suitableDistance[0] = 1.0f;
    for (const double pH : {0.0, 1.0, 4.8, 7.0, 11.7}) {
        findSuitableBuffers(pH);
        QCOMPARE(int(suitableIndex[0]), 99);
        QVERIFY(suitableDistance[0] == 1.0f);
    }
    suitableIndex[0] = 0;
    suitableDistance[0] = 0.0f;
}

void TestBufferSearch::pivotSlot_data() {
    QTest::addColumn<int>("lo");
    QTest::addColumn<int>("hi");
    QTest::addColumn<int>("expected");

    QTest::newRow("(1, 2): 1.5 goes to 2") << 1 << 2 << 2;
    QTest::newRow("(1, 4): 2.5 goes to 2") << 1 << 4 << 2;
    QTest::newRow("(2, 3): 2.5 goes to 2") << 2 << 3 << 2;
    QTest::newRow("(3, 4): 3.5 goes to 4") << 3 << 4 << 4;
    QTest::newRow("(1, 6): 3.5 goes to 4") << 1 << 6 << 4;
    QTest::newRow("(1, 0): 0.5 goes to 0") << 1 << 0 << 0;
    QTest::newRow("(1, 5): exact middle 3") << 1 << 5 << 3;
    QTest::newRow("(7, 7): single slot") << 7 << 7 << 7;
    QTest::newRow("(99, 100): 99.5 goes to 100") << 99 << 100 << 100;
}

void TestBufferSearch::pivotSlot() {
    QFETCH(int, lo);
    QFETCH(int, hi);
    QFETCH(int, expected);
    QCOMPARE(int(BufferData::pivotSlot(std::int16_t(lo), std::int16_t(hi))), expected);
}

void TestBufferSearch::sortByDistance_data() {
    QTest::addColumn<QList<float>>("distances"); // slots lo, lo + 1, ...
    QTest::addColumn<QList<int>>("indexes");
    QTest::addColumn<int>("lo");
    QTest::addColumn<QList<int>>("expected");

    QTest::newRow("pH 4.8 trace: pair at slots 1 and 2 exchanged")
        << QList<float>{0.04f, 0.04f, 0.06f, 0.43f} << QList<int>{7, 8, 9, 10} << 1
        << QList<int>{8, 7, 9, 10};
    QTest::newRow("pH 5.0 trace: two exchanges, then sort(1, 2) and sort(3, 4)")
        << QList<float>{0.24f, 0.24f, 0.14f, 0.23f} << QList<int>{7, 8, 9, 10} << 1
        << QList<int>{9, 10, 7, 8};
    QTest::newRow("single slot") << QList<float>{0.3f} << QList<int>{5} << 1 << QList<int>{5};
    QTest::newRow("already ascending") << QList<float>{0.1f, 0.2f, 0.3f, 0.4f}
                                       << QList<int>{1, 2, 3, 4} << 1 << QList<int>{1, 2, 3, 4};
    QTest::newRow("descending") << QList<float>{5.0f, 4.0f, 3.0f, 2.0f, 1.0f}
                                << QList<int>{1, 2, 3, 4, 5} << 1 << QList<int>{5, 4, 3, 2, 1};
    QTest::newRow("five equal values are shuffled, not kept")
        << QList<float>{0.2f, 0.2f, 0.2f, 0.2f, 0.2f} << QList<int>{1, 2, 3, 4, 5} << 1
        << QList<int>{4, 5, 3, 1, 2};
    QTest::newRow("six equal values") << QList<float>(6, 0.2f) << QList<int>{1, 2, 3, 4, 5, 6} << 1
                                      << QList<int>{4, 5, 6, 1, 2, 3};
    QTest::newRow("alternating ties")
        << QList<float>{0.3f, 0.1f, 0.3f, 0.1f, 0.3f, 0.1f, 0.3f} << QList<int>{1, 2, 3, 4, 5, 6, 7}
        << 1 << QList<int>{4, 6, 2, 1, 7, 3, 5};
    QTest::newRow("range in the middle of the arrays")
        << QList<float>{5.0f, 4.0f, 3.0f, 2.0f, 1.0f} << QList<int>{41, 42, 43, 44, 45} << 41
        << QList<int>{45, 44, 43, 42, 41};
    QTest::newRow("range ending at the last slot")
        << QList<float>{0.24f, 0.24f, 0.14f, 0.23f} << QList<int>{7, 8, 9, 10} << 97
        << QList<int>{9, 10, 7, 8};
    // Hostile input: every comparison with NaN is false, so NaN stops both scans.
    QTest::newRow("NaN values stay in range")
        << QList<float>{notANumber, 0.1f, notANumber, 0.2f} << QList<int>{1, 2, 3, 4} << 1
        << QList<int>{3, 2, 4, 1};
    QTest::newRow("NaN as the pivot")
        << QList<float>{0.3f, notANumber, 0.1f, 0.2f, notANumber} << QList<int>{1, 2, 3, 4, 5} << 1
        << QList<int>{3, 5, 4, 1, 2};
    QTest::newRow("infinities and negatives")
        << QList<float>{infinity, -1.0f, -infinity, 0.0f} << QList<int>{1, 2, 3, 4} << 1
        << QList<int>{3, 2, 4, 1};
}

void TestBufferSearch::sortByDistance() {
    QFETCH(QList<float>, distances);
    QFETCH(QList<int>, indexes);
    QFETCH(int, lo);
    QFETCH(QList<int>, expected);

    const int hi = lo + int(distances.size()) - 1;
    std::array<float, tableSlots> d{};
    std::array<std::uint8_t, tableSlots> x{};
    // Outside lo..hi, values that a scan running past its bounds would not stop at: below lo
    // greater than any pivot, above hi smaller than any.
    for (int s = 0; s < tableSlots; ++s) {
        d[s] = s < lo ? infinity : -infinity;
        x[s] = 200;
    }
    for (int r = 0; r < distances.size(); ++r) {
        d[lo + r] = distances[r];
        x[lo + r] = std::uint8_t(indexes[r]);
    }
    const auto before = d;

    BufferData::sortByDistance(d, x, std::int16_t(lo), std::int16_t(hi));

    QList<int> sorted;
    for (int s = lo; s <= hi; ++s) {
        sorted << x[s];
    }
    QCOMPARE(sorted, expected);
    for (int s = 0; s < tableSlots; ++s) {
        if (s < lo || s > hi) {
            QVERIFY2(x[s] == 200 && d[s] == before[s], qPrintable(QString("slot %1").arg(s)));
        }
    }
    // Each distance moved with its index.
    for (int s = lo; s <= hi; ++s) {
        const float original = distances[indexes.indexOf(x[s])];
        QVERIFY(std::memcmp(&d[s], &original, sizeof(float)) == 0);
    }
}

void TestBufferSearch::emptyOrOutOfArrayRangeChangesNothing_data() {
    QTest::addColumn<int>("lo");
    QTest::addColumn<int>("hi");

    QTest::newRow("(1, 0): no results") << 1 << 0;
    QTest::newRow("(5, 4): empty range") << 5 << 4;
    QTest::newRow("(90, 150): beyond the last slot") << 90 << 150;
    QTest::newRow("(-3, 5): before slot 0") << -3 << 5;
}

void TestBufferSearch::emptyOrOutOfArrayRangeChangesNothing() {
    QFETCH(int, lo);
    QFETCH(int, hi);

    // Negative values everywhere: with the pivot 0 from slot 0, a left scan that ran unchecked
    // would walk off the end of the arrays.
    std::array<float, tableSlots> d{};
    std::array<std::uint8_t, tableSlots> x{};
    for (int s = 1; s < tableSlots; ++s) {
        d[s] = -float(s);
        x[s] = std::uint8_t(s);
    }
    const auto distances = d;
    const auto indexes = x;

    BufferData::sortByDistance(d, x, std::int16_t(lo), std::int16_t(hi));
    QVERIFY(d == distances);
    QVERIFY(x == indexes);
}

QTEST_GUILESS_MAIN(TestBufferSearch)
#include "tst_buffer_search.moc"
