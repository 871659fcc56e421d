/*
 * Checks the shared buffer table: the 34 built-in records that loadBufferTable puts in slots 1 to
 * 34, the empty slots around them, and how addBuffer rounds, places and refuses records. The tests
 * read and write the global buffers and bufferCount directly, so init reloads the table before
 * each test function and data row, and cleanupTestCase reloads it at the end. Tests that need
 * another starting point call fillFresh first, which throws the loaded table away. Expected
 * records are written out as literals, so a change to the built-in data has to be made here as
 * well.
 */
#include "core/buffer_table.h"

#include <QtTest>
#include <cmath>
#include <limits>

using namespace BufferData;

namespace {

// Empties the table and adds n numbered records, so a test can start from a known full table
// without relying on loadBufferTable.
void fillFresh(int n) {
    // The records and the count are reset together: after fillFresh(0) the tests expect the next
    // added record in slot 1 and a count of 1.
    buffers.fill(BufferRecord{});
    bufferCount = 0;
    // Record k is expected in slot k, with slot 0 left empty. For k = 100 the name is "Buffer
    // 100", the pKa 10.0 and the molar mass 150.0.
    for (int k = 1; k <= n; ++k) {
        // A failing QVERIFY ends its function with a plain return, so this helper has to return
        // void, and the calling test runs on with the failure recorded.
        QVERIFY(addBuffer("Buffer " + std::to_string(k), k / 10.0, 50.0 + k, "free acid"));
    }
}

} // namespace

class TestBufferTable : public QObject {
    Q_OBJECT

private slots:
    void init() { loadBufferTable(); }
    void cleanupTestCase() { loadBufferTable(); }

    void loadedTableHolds34RecordsAndEmptySlotsAround();
    void loadingTwiceDoesNotAppend();
    // QtTest pairs a slot ending in _data with the slot of the same name without the ending, and
    // runs the latter once per row. Renaming one of the two without the other breaks the pair.
    void records_data();
    void records();
    void storedValuesAreThe32BitFloats_data();
    void storedValuesAreThe32BitFloats();
    void addBufferRoundsToNearestFloatTiesToEven_data();
    void addBufferRoundsToNearestFloatTiesToEven();
    void addBufferFillsSlotsFromOne();
    void fullTableRefusesRecordAndStaysUnchanged();
    void loadingAfterFullTableClearsTheSlotsAbove();
};

void TestBufferTable::loadedTableHolds34RecordsAndEmptySlotsAround() {
    QCOMPARE(int(bufferCount), 34);
    QVERIFY(buffers[0] == BufferRecord{});
    // A name is enough here to show that a slot is taken; records() compares the contents.
    for (int k = 1; k <= 34; ++k) {
        QVERIFY2(!buffers[k].name.empty(), qPrintable(QString("slot %1").arg(k)));
    }
    // tableSlots is 101, so this covers slots 35 to 100, 66 empty ones.
    for (int k = 35; k < tableSlots; ++k) {
        QVERIFY2(buffers[k] == BufferRecord{}, qPrintable(QString("slot %1").arg(k)));
    }
}

void TestBufferTable::loadingTwiceDoesNotAppend() {
    // const auto makes a copy. Through a reference, the comparison after the second load would
    // test the table against itself.
    const auto first = buffers;
    loadBufferTable();
    // A load that went on from the old count would end at 68.
    QCOMPARE(int(bufferCount), 34);
    QVERIFY(buffers == first);
}

void TestBufferTable::records_data() {
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("name");
    // The float literals are the 32-bit floats nearest the decimal values, as the table must
    // hold them; the whole numbers 2, 98 and 120 are held exactly.
    QTest::addColumn<float>("pKa");
    // The f suffix on the literals below is needed: QtTest checks each value against its column's
    // type and stops on a double in a float column.
    QTest::addColumn<float>("molarMass");
    QTest::addColumn<QString>("reagent");

    // Every built-in record, in loading order.
    QTest::newRow("slot 1: Maleate, integer pKa")
        << 1 << "Maleate" << 2.0f << 116.1f << "free acid";
    QTest::newRow("slot 2: Phosphate, integer molar mass")
        << 2 << "Phosphate" << 2.15f << 98.0f << "free acid";
    QTest::newRow("slot 3: Chloroacetate") << 3 << "Chloroacetate" << 2.88f << 94.5f << "free acid";
    // Slots follow the loading order, not the pKa: 1.13 comes after 2.88. Other tests name records
    // by slot number, so a record inserted in the middle shifts the expectations after it.
    QTest::newRow("slot 4: Citrate, below slot 3's pKa")
        << 4 << "Citrate" << 1.13f << 192.12f << "free acid";
    QTest::newRow("slot 5: Formate") << 5 << "Formate" << 3.75f << 46.03f << "free acid";
    QTest::newRow("slot 6: Benzoate") << 6 << "Benzoate" << 4.2f << 122.1f << "free acid";
    QTest::newRow("slot 7: Acetate") << 7 << "Acetate" << 4.76f << 60.05f << "free acid";
    // Neither name nor pKa identifies a record: slots 7 and 8 share 4.76, and Citrate also fills
    // slots 4 and 13. The slot number does.
    QTest::newRow("slot 8: Citrate, same pKa as slot 7")
        << 8 << "Citrate" << 4.76f << 192.12f << "free acid";
    QTest::newRow("slot 9: Propionate") << 9 << "Propionate" << 4.86f << 74.05f << "free acid";
    QTest::newRow("slot 10: Pyridine") << 10 << "Pyridine" << 5.23f << 79.1f << "free acid";
    QTest::newRow("slot 11: Piperazine") << 11 << "Piperazine" << 5.55f << 86.14f << "free acid";
    QTest::newRow("slot 12: MES") << 12 << "MES" << 6.21f << 195.2f << "free acid";
    QTest::newRow("slot 13: Citrate, salt, reagent ends in the digit 2 and a zero")
        << 13 << "Citrate" << 6.4f << 294.1f << "C6H5O7Na3*2H20";
    QTest::newRow("slot 14: Bis-tris") << 14 << "Bis-tris" << 6.46f << 209.2f << "free acid";
    QTest::newRow("slot 15: ADA") << 15 << "ADA" << 6.91f << 190.2f << "free acid";
    QTest::newRow("slot 16: PIPES, ahead of ACES despite its higher pKa")
        << 16 << "PIPES" << 7.1f << 302.4f << "free acid";
    QTest::newRow("slot 17: ACES") << 17 << "ACES" << 6.99f << 182.2f << "free acid";
    QTest::newRow("slot 18: BES") << 18 << "BES" << 7.26f << 213.3f << "free acid";
    QTest::newRow("slot 19: MOPS") << 19 << "MOPS" << 7.31f << 209.3f << "free acid";
    QTest::newRow("slot 20: Phosphate, salt, integer molar mass")
        << 20 << "Phosphate" << 7.2f << 120.0f << "NaH2PO4";
    QTest::newRow("slot 21: TES") << 21 << "TES" << 7.61f << 229.25f << "free acid";
    QTest::newRow("slot 22: HEPES") << 22 << "HEPES" << 7.66f << 238.3f << "free acid";
    QTest::newRow("slot 23: Tris") << 23 << "Tris" << 8.06f << 121.4f << "free acid";
    QTest::newRow("slot 24: Tricine") << 24 << "Tricine" << 8.26f << 179.2f << "free acid";
    QTest::newRow("slot 25: Bicine") << 25 << "Bicine" << 8.46f << 163.2f << "free acid";
    QTest::newRow("slot 26: TAPS") << 26 << "TAPS" << 8.51f << 243.3f << "free acid";
    QTest::newRow("slot 27: Borate") << 27 << "Borate" << 9.24f << 61.83f << "free acid";
    QTest::newRow("slot 28: Ethanolamine, ahead of CHES despite its higher pKa")
        << 28 << "Ethanolamine" << 9.5f << 61.1f << "free acid";
    QTest::newRow("slot 29: CHES") << 29 << "CHES" << 9.41f << 207.3f << "free acid";
    QTest::newRow("slot 30: Glycine") << 30 << "Glycine" << 9.6f << 75.07f << "free acid";
    QTest::newRow("slot 31: CAPS") << 31 << "CAPS" << 10.51f << 221.3f << "free acid";
    QTest::newRow("slot 32: Methylamine") << 32 << "Methylamine" << 10.62f << 31.1f << "free acid";
    QTest::newRow("slot 33: Piperidine") << 33 << "Piperidine" << 11.12f << 85.15f << "free acid";
    QTest::newRow("slot 34: Phosphate, last record, salt")
        << 34 << "Phosphate" << 12.33f << 268.07f << "Na2HPO4*7H2O";
}

void TestBufferTable::records() {
    QFETCH(int, slot);
    QFETCH(QString, name);
    QFETCH(float, pKa);
    QFETCH(float, molarMass);
    QFETCH(QString, reagent);

    const BufferRecord& record = buffers[slot];
    QCOMPARE(QString::fromStdString(record.name), name);
    // Bitwise equal to the float nearest the decimal value, not just close to it.
    QVERIFY2(record.pKa == pKa, qPrintable(QString::number(record.pKa, 'g', 9)));
    // Nine significant digits tell any two 32-bit floats apart, so the failure message shows a
    // difference even in the last bit.
    QVERIFY2(record.molarMass == molarMass, qPrintable(QString::number(record.molarMass, 'g', 9)));
    QCOMPARE(QString::fromStdString(record.reagent), reagent);
}

// Compares the stored values with the decimal as a double, to show on which side of it the 32-bit
// rounding fell. A field that kept full double precision would give 0 in the first three rows.
void TestBufferTable::storedValuesAreThe32BitFloats_data() {
    QTest::addColumn<int>("slot");
    QTest::addColumn<bool>("isPKa"); // else the molar mass
    QTest::addColumn<double>("decimal");
    QTest::addColumn<int>("order"); // sign of stored - decimal, compared in double

    QTest::newRow("pKa 4.2 of slot 6 is 4.1999998, below 4.2") << 6 << true << 4.2 << -1;
    QTest::newRow("pKa 9.6 of slot 30 is 9.6000004, above 9.6") << 30 << true << 9.6 << 1;
    QTest::newRow("pKa 4.76 of slot 7 is 4.7600002, above 4.76") << 7 << true << 4.76 << 1;
    // Sums of a few powers of two fit a float without rounding, such as 3.75 = 2 + 1 + 0.5 + 0.25,
    // so the sign is 0 from here on.
    QTest::newRow("pKa 9.5 of slot 28 is exact") << 28 << true << 9.5 << 0;
    QTest::newRow("pKa 3.75 of slot 5 is exact") << 5 << true << 3.75 << 0;
    QTest::newRow("pKa 2 of slot 1 is exact") << 1 << true << 2.0 << 0;
    QTest::newRow("molar mass 98 of slot 2 is exact") << 2 << false << 98.0 << 0;
    QTest::newRow("molar mass 94.5 of slot 3 is exact") << 3 << false << 94.5 << 0;
    QTest::newRow("molar mass 120 of slot 20 is exact") << 20 << false << 120.0 << 0;
    QTest::newRow("molar mass 229.25 of slot 21 is exact") << 21 << false << 229.25 << 0;
}

void TestBufferTable::storedValuesAreThe32BitFloats() {
    QFETCH(int, slot);
    QFETCH(bool, isPKa);
    QFETCH(double, decimal);
    QFETCH(int, order);

    // Widening a float to double is exact, so the comparison sees the rounding done on storing and
    // adds none of its own.
    const double stored = isPKa ? buffers[slot].pKa : buffers[slot].molarMass;
    // For 4.2 the stored 4.1999998 gives 0 - 1 = -1, for 9.6 the stored 9.6000004 gives 1 - 0 = 1,
    // and an exact value gives 0.
    QCOMPARE((stored > decimal) - (stored < decimal), order);
}

void TestBufferTable::addBufferRoundsToNearestFloatTiesToEven_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<float>("expected");

    // About 1.19e-7. Half of it still fits the precision of a double, so 1 + ulpAtOne / 2 is an
    // exact tie between two neighbouring floats.
    const double ulpAtOne = std::ldexp(1.0, -23); // float spacing just above 1
    const float one = 1.0f;
    // Both arguments must be float. With a double bound, std::nextafter would take a step of
    // double size, which is lost again on conversion to float.
    const float oneUp = std::nextafter(one, 2.0f);
    const float oneUpUp = std::nextafter(oneUp, 2.0f);
    QTest::newRow("half way above an even float stays on it") << 1.0 + ulpAtOne / 2 << one;
    // The tie lies between oneUp, whose last bit is 1, and oneUpUp, whose last bit is 0, so the
    // even one above wins. With the row before, where the tie goes down, this rules out rounding
    // halves in one fixed direction.
    QTest::newRow("half way above an odd float goes up to the even one")
        << 1.0 + 1.5 * ulpAtOne << oneUpUp;
    // 1e-12 is far above the spacing of doubles near 1, about 2.2e-16, so it survives the
    // addition, and far below the half step of about 6e-8, so it does no more than break the tie.
    QTest::newRow("just above half way goes up") << 1.0 + ulpAtOne / 2 + 1e-12 << oneUp;
    QTest::newRow("just below half way goes down") << 1.0 + ulpAtOne / 2 - 1e-12 << one;
}

void TestBufferTable::addBufferRoundsToNearestFloatTiesToEven() {
    QFETCH(double, value);
    QFETCH(float, expected);

    // Replaces the table that init loaded, so the record lands in slot 1, which is read below.
    fillFresh(0);
    // The same value goes in as pKa and as molar mass, so both conversions are checked.
    QVERIFY(addBuffer("Test", value, value, "free acid"));
    QVERIFY(buffers[1].pKa == expected);
    QVERIFY(buffers[1].molarMass == expected);
}

void TestBufferTable::addBufferFillsSlotsFromOne() {
    fillFresh(0);
    QVERIFY(addBuffer("First", 2, 98, "free acid"));
    QVERIFY(addBuffer("Second", 7.2, 120, "NaH2PO4"));

    QCOMPARE(int(bufferCount), 2);
    QVERIFY(buffers[0] == BufferRecord{});
    // The extra parentheses are needed: the preprocessor would otherwise split the macro's
    // argument at the commas inside the braces.
    QVERIFY((buffers[1] == BufferRecord{"First", 2.0f, 98.0f, "free acid"}));
    QVERIFY((buffers[2] == BufferRecord{"Second", 7.2f, 120.0f, "NaH2PO4"}));
    QVERIFY(buffers[3] == BufferRecord{});
}

void TestBufferTable::fullTableRefusesRecordAndStaysUnchanged() {
    fillFresh(tableSlots - 1);
    QCOMPARE(int(bufferCount), 100);
    QCOMPARE(QString::fromStdString(buffers[100].name), QString("Buffer 100"));
    QVERIFY(buffers[0] == BufferRecord{});

    // A copy of the whole table, so the comparisons below would also notice a change in a slot far
    // from the end.
    const auto before = buffers;
    QVERIFY(!addBuffer("Overflow", 7.0, 100.0, "free acid"));
    QCOMPARE(int(bufferCount), 100);
    QVERIFY(buffers == before);

    // Refusing stays refusing: a second attempt must not wrap the count or touch slot 0.
    QVERIFY(!addBuffer("Overflow", 7.0, 100.0, "free acid"));
    QCOMPARE(int(bufferCount), 100);
    QVERIFY(buffers == before);
}

void TestBufferTable::loadingAfterFullTableClearsTheSlotsAbove() {
    // Slots 35 to 100 now hold numbered records, which a load that overwrote just the first 34
    // would leave behind.
    fillFresh(tableSlots - 1);
    loadBufferTable();
    QCOMPARE(int(bufferCount), 34);
    // Before the load this slot held "Buffer 34".
    QCOMPARE(QString::fromStdString(buffers[34].name), QString("Phosphate"));
    for (int k = 35; k < tableSlots; ++k) {
        QVERIFY2(buffers[k] == BufferRecord{}, qPrintable(QString("slot %1").arg(k)));
    }
}

// The guiless main creates a QCoreApplication, so the test runs without a display. The .moc file
// is included because the class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(TestBufferTable)
#include "tst_buffer_table.moc"
