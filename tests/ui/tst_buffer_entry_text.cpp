// The text of a buffer list entry: the padded name, two TABs and the pKa column.

#include "core/buffer_table.h"
#include "ui/controls/buffer_entry_text.h"

#include <QtTest>

using BufferData::BufferRecord;
using NumberText::NumberFormat;

// Compares the complete entry string, so a wrong blank, TAB or decimal mark fails its row. QTest
// calls entryText once for each row that entryText_data adds. The expected strings put the name in
// a column of 18 characters, and a pKa below 10 gets two blanks in front.
class TestBufferEntryText : public QObject {
    Q_OBJECT

private slots:
    void entryText_data();
    void entryText();
};

void TestBufferEntryText::entryText_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<float>("pKa");
    QTest::addColumn<QString>("decimalMark");
    QTest::addColumn<QString>("expected");

    // Written as a count so that each row shows its sum: name length plus blanks makes 18.
    const auto blanks = [](int count) { return QString(count, u' '); };
    QTest::newRow("ACES: pKa below 10 takes two blanks in front")
        << "ACES" << 6.99f << "."
        << "ACES" + blanks(14) + "\t\t  6.99";
    QTest::newRow("PIPES: 7.1 with two decimals") << "PIPES" << 7.1f << "."
                                                  << "PIPES" + blanks(13) + "\t\t  7.10";
    // Without the blanks the pKa part has five characters, while "  6.99" has six, so padding to
    // one fixed width would fail here.
    QTest::newRow("CAPS: pKa of 10 and more takes none") << "CAPS" << 10.51f << "."
                                                         << "CAPS" + blanks(14) + "\t\t10.51";
    QTest::newRow("MES: shortest name, 15 blanks") << "MES" << 6.21f << "."
                                                   << "MES" + blanks(15) + "\t\t  6.21";
    QTest::newRow("Chloroacetate: longest name, 5 blanks")
        << "Chloroacetate" << 2.88f << "."
        << "Chloroacetate" + blanks(5) + "\t\t  2.88";
    QTest::newRow("Maleate: whole pKa 2") << "Maleate" << 2.0f << "."
                                          << "Maleate" + blanks(11) + "\t\t  2.00";
    QTest::newRow("Ethanolamine: 9.5 padded") << "Ethanolamine" << 9.5f << "."
                                              << "Ethanolamine" + blanks(6) + "\t\t  9.50";
    QTest::newRow("comma locale: the locale's mark") << "ACES" << 6.99f << ","
                                                     << "ACES" + blanks(14) + "\t\t  6,99";
    // This name has exactly 18 characters, so the padding has just reached zero.
    QTest::newRow("name of 18 characters or more: no blanks") << "Nineteen-character" << 7.2f << "."
                                                              << "Nineteen-character\t\t  7.20";
    // The micro sign takes two bytes in UTF-8. The name has 6 characters and 7 bytes, so counting
    // bytes would give 11 blanks instead of 12.
    QTest::newRow("non-ASCII name counts characters, not bytes")
        << QString::fromUtf8("\u00B5-Tris") << 8.06f << "."
        << QString::fromUtf8("\u00B5-Tris") + blanks(12) + "\t\t  8.06";
}

void TestBufferEntryText::entryText() {
    QFETCH(QString, name);
    QFETCH(float, pKa);
    QFETCH(QString, decimalMark);
    QFETCH(QString, expected);
    // The 100.0f and "free acid" only fill the record; neither may appear in the entry.
    const BufferRecord record{name.toStdString(), pKa, 100.0f, "free acid"};
    const NumberFormat marks{decimalMark.toStdString(), decimalMark == "," ? "." : ","};

    QCOMPARE(QString::fromStdString(Gui::bufferEntryText(record, marks)), expected);
}

// Only strings are compared, so no GUI application is started.
QTEST_GUILESS_MAIN(TestBufferEntryText)
#include "tst_buffer_entry_text.moc"
