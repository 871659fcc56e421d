// CSV records as RFC 4180 writes them, and as Python's csv module reads them back: a field with
// a comma, a double quote or a line break quoted, its quotes doubled, every record ended by
// CR LF; other fields as they are.
#include "app/answer/csv_text.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTest>

class TestCsvText : public QObject {
    Q_OBJECT

private slots:
    void quotesWhereTheRfcAsks_data();
    void quotesWhereTheRfcAsks();
    void pythonReadsTheFieldsBack();
};

void TestCsvText::quotesWhereTheRfcAsks_data() {
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QByteArray>("written");

    QTest::newRow("plain") << QByteArray("free acid") << QByteArray("free acid");
    QTest::newRow("formula") << QByteArray("C6H5O7Na3*2H20") << QByteArray("C6H5O7Na3*2H20");
    QTest::newRow("empty") << QByteArray() << QByteArray();
    QTest::newRow("comma") << QByteArray("MES, pKa 6.21") << QByteArray("\"MES, pKa 6.21\"");
    QTest::newRow("double quote") << QByteArray("a \"b\"") << QByteArray("\"a \"\"b\"\"\"");
    QTest::newRow("line feed") << QByteArray("a\nb") << QByteArray("\"a\nb\"");
    QTest::newRow("carriage return") << QByteArray("a\rb") << QByteArray("\"a\rb\"");
    // Blanks, a single quote and UTF-8 need no quotes.
    QTest::newRow("blanks and UTF-8")
        << QByteArray(" 25\u00B0C 'x' ") << QByteArray(" 25\u00B0C 'x' ");
}

void TestCsvText::quotesWhereTheRfcAsks() {
    QFETCH(QByteArray, field);
    QFETCH(QByteArray, written);

    QCOMPARE(QByteArray::fromStdString(App::csvField(field.toStdString())), written);
    QCOMPARE(QByteArray::fromStdString(App::csvRecord({"1", field.toStdString()})),
             "1," + written + "\r\n");
}

void TestCsvText::pythonReadsTheFieldsBack() {
    const QString python = QStandardPaths::findExecutable("python3");
    if (python.isEmpty()) {
        QSKIP("no python3");
    }
    const std::vector<std::vector<std::string>> records{
        {"position", "name", "note"},
        {"1", "a, b", "say \"hi\""},
        {"2", "two\r\nlines", ""},
        {"3", "\"", ",,"},
    };
    std::string csv;
    for (const auto& record : records) {
        csv += App::csvRecord(record);
    }
    // Each record read back, its fields joined by a byte no field holds.
    QProcess reader;
    reader.start(python, {"-c", "import csv, io, sys\n"
                                "lines = io.TextIOWrapper(sys.stdin.buffer, newline='')\n"
                                "for row in csv.reader(lines, strict=True):\n"
                                "    print('\\x1f'.join(row), end='\\x1e')\n"});
    QVERIFY(reader.waitForStarted());
    reader.write(QByteArray::fromStdString(csv));
    reader.closeWriteChannel();
    QVERIFY(reader.waitForFinished());
    QCOMPARE(reader.readAllStandardError(), QByteArray());
    QCOMPARE(reader.exitCode(), 0);
    QByteArray expected;
    for (const auto& record : records) {
        QByteArrayList fields;
        for (const std::string& field : record) {
            fields << QByteArray::fromStdString(field);
        }
        expected += fields.join('\x1f') + '\x1e';
    }
    QCOMPARE(reader.readAllStandardOutput(), expected);
}

QTEST_GUILESS_MAIN(TestCsvText)

#include "tst_csv_text.moc"
