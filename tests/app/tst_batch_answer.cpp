// --batch answers each row of a CSV file as the same question asked alone with its options
// would be answered, in the locale's marks; refuses a row with the message the option would
// give, in a row of its own, and goes on; reads the header in any order and standard input
// alike; and streams: a row is answered before the next is read, and a million rows run in the
// memory a thousand do.
#include "tests/support/program_run.h"
#include "tests/support/python_csv.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using TestSupport::csvRecords;
using TestSupport::ProgramRun;
using TestSupport::runProgram;

namespace {

// The options the columns stand for, in the header's names.
const QList<std::pair<QString, QString>> columnOptions{{"pH", "--ph"},
                                                       {"concentration_mM", "--concentration"},
                                                       {"volume_ml", "--volume"},
                                                       {"buffer", "--buffer"},
                                                       {"entry", "--entry"},
                                                       {"temperature_C", "--temperature"}};

QString csvField(const QString& text) {
    if (!text.contains(',') && !text.contains('"') && !text.contains('\n')) {
        return text;
    }
    return '"' + QString(text).replace("\"", "\"\"") + '"';
}

// A file of questions as a spreadsheet writes it.
QByteArray batchText(const QStringList& header, const QList<QStringList>& rows) {
    QStringList lines{header.join(',')};
    for (const QStringList& row : rows) {
        QStringList fields;
        for (const QString& field : row) {
            fields << csvField(field);
        }
        lines << fields.join(',');
    }
    return (lines.join('\n') + '\n').toUtf8();
}

// The options that ask a row's question alone.
QStringList optionsOf(const QStringList& header, const QStringList& row) {
    QStringList options;
    for (int i = 0; i < header.size(); ++i) {
        for (const auto& [column, option] : columnOptions) {
            if (column == header[i] && !row.value(i).isEmpty()) {
                options << option << row[i];
            }
        }
    }
    return options;
}

// A message of a question asked alone as the batch gives it: led by the column, not the option.
QString inColumnNames(QString message) {
    message.remove(QRegularExpression("^taloren: "));
    for (const auto& [column, option] : columnOptions) {
        if (message.startsWith(option + ": ") || message.startsWith(option + " ")) {
            return column + message.mid(option.size());
        }
    }
    return message;
}

QString decimal(double value, int decimals, const QString& mark) {
    return QString::number(value, 'f', decimals).replace('.', mark);
}

// A pH series from 6.0 to 8.0, among the concentrations where the titrant changes and the
// volumes at the ends of their range, every third row choosing its second entry; then rows a
// field refuses or reads otherwise than written, and one whose entry is not in its list.
QList<QStringList> pHSeries(const QString& mark, bool withEntry) {
    QList<QStringList> rows;
    const QStringList concentrations{"10", "20", "21", "50", "250"};
    const QStringList volumes{"10", "13", "100", "250", "500"};
    for (int i = 0; i <= 20; ++i) {
        QStringList row{decimal(6.0 + i / 10.0, 1, mark), concentrations[i % 5], volumes[i % 5]};
        if (withEntry) {
            row << (i % 3 == 0 ? "2" : "");
        }
        rows << row;
    }
    const QList<QStringList> odd{{"14", "50", "100"},
                                 {"7", mark + "5", "100"},
                                 {"7", "50", "9"},
                                 {decimal(7.45, 2, mark), "20", decimal(250.5, 1, mark)},
                                 {decimal(11.7, 1, mark), "50", "100"}};
    for (QStringList row : odd) {
        if (withEntry) {
            row << "";
        }
        rows << row;
    }
    if (withEntry) {
        rows << QStringList{"7", "50", "100", "9"};
    }
    return rows;
}

QJsonObject withoutKeys(QJsonObject object, const QStringList& keys) {
    for (const QString& key : keys) {
        object.remove(key);
    }
    return object;
}

struct Folder {
    QTemporaryDir dir;
    QString write(const QString& name, const QByteArray& text) const {
        const QString path = dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) {
            qFatal("cannot write %s", qPrintable(path));
        }
        return path;
    }
};

// The peak resident memory in KiB of the program run with the arguments, its output counted
// in lines and thrown away, as the child's rusage tells it; and its status.
struct PeakRun {
    int status = -1;
    long lines = 0;
    long peakKiB = 0;
};

PeakRun runForPeakMemory(const QStringList& arguments, const QStringList& environment) {
    const QString script = "import resource, subprocess, sys\n"
                           "child = subprocess.Popen(sys.argv[1:], stdout=subprocess.PIPE)\n"
                           "lines = 0\n"
                           "for chunk in iter(lambda: child.stdout.read(1 << 16), b''):\n"
                           "    lines += chunk.count(b'\\n')\n"
                           "status = child.wait()\n"
                           "peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss\n"
                           "print(status, lines, peak)\n";
    const ProgramRun run =
        runProgram(QStringList{"-c", script, QStringLiteral(TALOREN_PROGRAM)} + arguments,
                   environment, {}, QStandardPaths::findExecutable("python3"), 900000);
    const QStringList figures = QString::fromUtf8(run.out).simplified().split(' ');
    if (!run.finished || figures.size() != 3) {
        qWarning("no peak: %s", run.err.constData());
        return {};
    }
    return {figures[0].toInt(), figures[1].toLong(), figures[2].toLong()};
}

} // namespace

class TestBatchAnswer : public QObject {
    Q_OBJECT

private slots:
    void answersAsEachQuestionAlone_data();
    void answersAsEachQuestionAlone();
    void refusedRowsSayWhy_data();
    void refusedRowsSayWhy();
    void readsTheHeaderInAnyOrder();
    void readsStandardInputAsAFile();
    void answersEachRowBeforeReadingTheNext();
    void runsAMillionRowsInBoundedMemory();
};

void TestBatchAnswer::answersAsEachQuestionAlone_data() {
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QStringList>("header");
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::addColumn<bool>("all");

    const QStringList withEntry{"pH", "concentration_mM", "volume_ml", "entry"};
    const QStringList plain{"pH", "concentration_mM", "volume_ml"};
    for (const auto& [locale, mark] :
         {std::pair{"C", "."}, std::pair{"de_DE", ","}, std::pair{"fr_FR", ","}}) {
        const QStringList environment{QString("LANG=%1.UTF-8").arg(locale)};
        QTest::addRow("%s: a pH series, entries chosen, rows refused", locale)
            << environment << withEntry << pHSeries(mark, true) << false;
        QTest::addRow("%s: every entry of a pH series", locale)
            << environment << plain << pHSeries(mark, false) << true;
    }
    // Each row at its own temperature, one at none, one refused; in the locale's marks.
    for (const auto& [locale, mark] : {std::pair{"C", "."}, std::pair{"de_DE", ","}}) {
        const QList<QStringList> temperatures{
            {decimal(7.4, 1, mark), "50", "100", "37"},
            {decimal(7.4, 1, mark), "50", "100", "4"},
            {decimal(8.3, 1, mark), "50", "100", "60"},
            {decimal(7.4, 1, mark), "50", "100", ""},
            {decimal(7.4, 1, mark), "50", "100", "60" + QString(mark) + "1"},
            {decimal(3.7, 1, mark), "50", "100", decimal(37.5, 1, mark)},
            {"7", "50", "100", "25"}};
        for (const bool all : {false, true}) {
            QTest::addRow("%s: a temperature a row%s", locale, all ? ", every entry" : "")
                << QStringList{QString("LANG=%1.UTF-8").arg(locale)}
                << QStringList{"pH", "concentration_mM", "volume_ml", "temperature_C"}
                << temperatures << all;
        }
    }
    // Names in any case, one not in its list, and a header in its own order.
    QTest::newRow("C: buffers by name")
        << QStringList{} << QStringList{"buffer", "volume_ml", "pH", "concentration_mM"}
        << QList<QStringList>{{"mes", "100", "6.5", "50"},
                              {"Citrate", "250", "4.8", "20"},
                              {"Citrate", "250", "6.5", "20"},
                              {"HEPES", "100", "6.5", "50"},
                              {"", "100", "7.0", "50"}}
        << false;
}

// Each row's answer is the one its options give alone, in CSV and JSON; each refused row
// carries the message the options give, led by its row's number on stderr.
void TestBatchAnswer::answersAsEachQuestionAlone() {
    QFETCH(QStringList, environment);
    QFETCH(QStringList, header);
    QFETCH(QList<QStringList>, rows);
    QFETCH(bool, all);

    Folder folder;
    const QString file = folder.write("plate.csv", batchText(header, rows));
    const QStringList each = all ? QStringList{"--all"} : QStringList{};
    const ProgramRun csv = runProgram(QStringList{"--batch", file, "--csv"} + each, environment);
    const ProgramRun json = runProgram(QStringList{"--batch", file, "--json"} + each, environment);
    QVERIFY(csv.finished && json.finished);
    QCOMPARE(json.err, csv.err);

    const QList<QStringList> records = csvRecords(csv.out);
    QVERIFY2(records.value(0).value(0) == "row", qPrintable(records.value(0).join(',')));
    const QStringList batchHeader = records.value(0);
    QCOMPARE(batchHeader.last(), "problem");
    const QJsonObject batchJson = QJsonDocument::fromJson(json.out).object();
    QCOMPARE(batchJson.value("program").toString(), "taloren");
    const QJsonArray answers = batchJson.value("answers").toArray();
    QCOMPARE(answers.size(), rows.size());

    QStringList expectedErr;
    bool anyRefused = false;
    int record = 1;
    for (int n = 1; n <= rows.size(); ++n) {
        const QString number = QString::number(n);
        const QStringList options = optionsOf(header, rows[n - 1]) + each;
        const ProgramRun aloneCsv = runProgram(options + QStringList{"--csv"}, environment);
        const ProgramRun aloneJson = runProgram(options + QStringList{"--json"}, environment);
        QCOMPARE(aloneJson.err, aloneCsv.err);
        QStringList problems;
        for (const QString& line :
             QString::fromUtf8(aloneCsv.err).split('\n', Qt::SkipEmptyParts)) {
            const QString message = inColumnNames(line);
            // A note goes beside the answer; a complaint refuses the row.
            if (message.contains(" is taken as ") ||
                (message.contains(" reads as ") && !message.contains("Please Enter"))) {
                expectedErr << "taloren: row " + number + ": " + message;
            } else {
                problems << message;
            }
        }
        const QJsonObject answer = answers.at(n - 1).toObject();
        QCOMPARE(answer.value("row").toInt(), n);
        if (aloneCsv.exitCode != 0) {
            QCOMPARE(aloneCsv.exitCode, 1);
            anyRefused = true;
            const QString problem = problems.join("; ");
            expectedErr << "taloren: row " + number + ": " + problem;
            QStringList refused(batchHeader.size());
            refused.first() = number;
            refused.last() = problem;
            QCOMPARE(records.value(record++), refused);
            QCOMPARE(answer, (QJsonObject{{"row", n}, {"problem", problem}}));
            continue;
        }
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
        // The rows alone, led by the number and ended by an empty problem; a row without a
        // temperature in a file with the column leaves the temperature's columns empty.
        const QList<QStringList> aloneRecords = csvRecords(aloneCsv.out);
        const QStringList blanks(batchHeader.size() - 2 - aloneRecords.value(0).size());
        for (const QStringList& alone : aloneRecords.mid(1)) {
            QCOMPARE(records.value(record++),
                     QStringList{number} + alone + blanks + QStringList{""});
        }
        QCOMPARE(
            withoutKeys(answer, {"row"}),
            withoutKeys(QJsonDocument::fromJson(aloneJson.out).object(), {"program", "version"}));
    }
    QCOMPARE(records.size(), record);
    QCOMPARE(QString::fromUtf8(csv.err).split('\n', Qt::SkipEmptyParts), expectedErr);
    QCOMPARE(csv.exitCode, anyRefused ? 1 : 0);
    QCOMPARE(json.exitCode, csv.exitCode);
}

void TestBatchAnswer::refusedRowsSayWhy_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("status");
    // The CSV answer's records after its header, as "row|...|problem" with the figures left out
    // as "*"; empty for no answer at all.
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("err");

    const QByteArray header = "pH,concentration_mM,volume_ml,entry\n";
    const QStringList csv{"--csv"};
    QTest::newRow("a value missing")
        << header + "7,50,,\n7,,,1\n"
        << csv << 1
        << QStringList{"1|problem: a recipe needs concentration_mM and volume_ml; missing: "
                       "volume_ml",
                       "2|problem: a recipe needs concentration_mM and volume_ml; missing: "
                       "concentration_mM, volume_ml"}
        << "taloren: row 1: a recipe needs concentration_mM and volume_ml; missing: volume_ml\n"
           "taloren: row 2: a recipe needs concentration_mM and volume_ml; missing: "
           "concentration_mM, volume_ml\n";
    QTest::newRow("no pH, too few fields, then an answer")
        << header + ",50,100,\n7,50\n7,50,100,1\n"
        << csv << 1
        << QStringList{"1|problem: a recipe needs pH",
                       "2|problem: has 2 fields where the header names 4", "3|*"}
        << "taloren: row 1: a recipe needs pH\n"
           "taloren: row 2: has 2 fields where the header names 4\n";
    QTest::newRow("every entry and one chosen")
        << header + "7,50,100,2\n"
        << QStringList{"--csv", "--all"} << 1
        << QStringList{"1|problem: --all and entry cannot be used together"}
        << "taloren: row 1: --all and entry cannot be used together\n";
    QTest::newRow("buffer and entry")
        << QByteArray("pH,concentration_mM,volume_ml,entry,buffer\n7,50,100,2,MES\n") << csv << 1
        << QStringList{"1|problem: buffer and entry cannot be used together"}
        << "taloren: row 1: buffer and entry cannot be used together\n";
    QTest::newRow("text after a closing quote")
        << header + "\"7\"x,50,100,\n7,50,100,\n"
        << csv << 1
        << QStringList{"1|problem: a quoted field goes on after its closing quote", "2|*"}
        << "taloren: row 1: a quoted field goes on after its closing quote\n";
    QTest::newRow("an unclosed quote ends the reading")
        << header + "7,50,100,\n\"7,50,100,\n7,50,100,\n"
        << csv << 1 << QStringList{"1|*", "2|problem: the file ends inside a quoted field"}
        << "taloren: row 2: the file ends inside a quoted field\n";
    // What spreadsheets write: a byte order mark, CR LF, quoted fields, blank lines.
    QTest::newRow("a spreadsheet's export")
        << QByteArray("\xef\xbb\xbfpH,\"volume_ml\",concentration_mM\r\n\r\n\"7.0\",100,50\r\n"
                      "\r\n6.5,100,\"50\"")
        << csv << 0 << QStringList{"1|*", "2|*"} << "";
    QTest::newRow("a header alone") << header << csv << 0 << QStringList{} << "";
    QTest::newRow("an unknown column")
        << QByteArray("pH,concentration_mM,volume_ml,well\n7,50,100,A1\n") << csv << 1
        << QStringList{}
        << "taloren: --batch FILE: unknown column 'well' in the header; known: pH, "
           "concentration_mM, volume_ml, buffer, entry, temperature_C\n";
    QTest::newRow("a column twice")
        << QByteArray("pH,concentration_mM,volume_ml,pH\n") << csv << 1 << QStringList{}
        << "taloren: --batch FILE: the header names 'pH' twice\n";
    QTest::newRow("a needed column missing")
        << QByteArray("pH,volume_ml\n7,100\n") << QStringList{"--json"} << 1 << QStringList{}
        << "taloren: --batch FILE: the header lacks the column 'concentration_mM'; it names the "
           "columns among pH, concentration_mM, volume_ml, buffer, entry, temperature_C\n";
    QTest::newRow("an empty file")
        << QByteArray() << csv << 1 << QStringList{}
        << "taloren: --batch FILE: empty; its first row names the columns among pH, "
           "concentration_mM, volume_ml, buffer, entry, temperature_C\n";
}

void TestBatchAnswer::refusedRowsSayWhy() {
    QFETCH(QByteArray, file);
    QFETCH(QStringList, options);
    QFETCH(int, status);
    QFETCH(QStringList, rows);
    QFETCH(QString, err);

    Folder folder;
    const QString path = folder.write("plate.csv", file);
    const ProgramRun run = runProgram(QStringList{"--batch", path} + options);
    QVERIFY(run.finished);
    QCOMPARE(QString::fromUtf8(run.err), QString(err).replace("FILE", path));
    QCOMPARE(run.exitCode, status);
    if (err.contains("--batch FILE")) {
        QCOMPARE(run.out, QByteArray()); // no answer begins for a header that asks nothing
        return;
    }
    const QList<QStringList> records = csvRecords(run.out);
    QStringList read;
    for (const QStringList& record : records.mid(1)) {
        // A refused row holds its number and its problem alone; an answered one its figures.
        if (!record.last().isEmpty()) {
            QCOMPARE(record.mid(1, record.size() - 2), QStringList(record.size() - 2));
            read << record.first() + "|problem: " + record.last();
        } else {
            QVERIFY2(!record.value(9).isEmpty(), qPrintable(record.join(','))); // mass_g
            read << record.first() + "|*";
        }
    }
    QCOMPARE(read, rows);
}

// The same questions under a header in another order give the same answer.
void TestBatchAnswer::readsTheHeaderInAnyOrder() {
    const QStringList header{"pH", "concentration_mM", "volume_ml", "entry"};
    const QList<QStringList> rows = pHSeries(".", true);
    const QList<int> order{3, 2, 0, 1}; // entry, volume_ml, pH, concentration_mM
    QStringList otherHeader;
    for (const int i : order) {
        otherHeader << header[i];
    }
    QList<QStringList> otherRows;
    for (const QStringList& row : rows) {
        QStringList other;
        for (const int i : order) {
            other << row[i];
        }
        otherRows << other;
    }
    Folder folder;
    for (const char* format : {"--csv", "--json"}) {
        const ProgramRun given =
            runProgram({"--batch", folder.write("given.csv", batchText(header, rows)), format});
        const ProgramRun other = runProgram(
            {"--batch", folder.write("other.csv", batchText(otherHeader, otherRows)), format});
        QVERIFY(given.out.size() > 1000);
        QCOMPARE(other.out, given.out);
        QCOMPARE(other.err, given.err);
        QCOMPARE(other.exitCode, given.exitCode);
    }
}

void TestBatchAnswer::readsStandardInputAsAFile() {
    const QByteArray text =
        batchText({"pH", "concentration_mM", "volume_ml", "entry"}, pHSeries(".", true));
    Folder folder;
    const QString file = folder.write("plate.csv", text);
    for (const QStringList& format : {QStringList{"--csv"}, QStringList{"--json", "--all"}}) {
        const ProgramRun fromFile = runProgram(QStringList{"--batch", file} + format);
        const ProgramRun fromInput = runProgram(QStringList{"--batch", "-"} + format, {}, {},
                                                QStringLiteral(TALOREN_PROGRAM), 30000, text);
        QVERIFY(fromFile.out.size() > 1000);
        QCOMPARE(fromInput.out, fromFile.out);
        QCOMPARE(fromInput.err, fromFile.err);
        QCOMPARE(fromInput.exitCode, fromFile.exitCode);
    }
}

// A pipe's rows are answered as they come: the answer of a row is out before the next row is
// written, so a program can talk to the batch row by row.
void TestBatchAnswer::answersEachRowBeforeReadingTheNext() {
    QProcess batch;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LANG", "C.UTF-8");
    environment.remove("LC_ALL");
    batch.setProcessEnvironment(environment);
    batch.start(QStringLiteral(TALOREN_PROGRAM), {"--batch", "-", "--csv"});
    QVERIFY(batch.waitForStarted());
    batch.write("pH,concentration_mM,volume_ml\n");
    QByteArray out;
    const auto linesWithin = [&](int lines) {
        QDeadlineTimer deadline(20000);
        while (out.count("\r\n") < lines && !deadline.hasExpired() &&
               batch.state() == QProcess::Running) {
            batch.waitForReadyRead(100);
            out += batch.readAllStandardOutput();
        }
        return out.count("\r\n");
    };
    QCOMPARE(linesWithin(1), 1); // the header, before any row
    for (const char* row : {"6.5,50,100\n", "7.0,20,13\n", "14,50,100\n", "8,250,500\n"}) {
        const qsizetype lines = out.count("\r\n");
        batch.write(row);
        QCOMPARE(linesWithin(lines + 1), lines + 1);
    }
    batch.closeWriteChannel();
    QVERIFY(batch.waitForFinished(20000));
    QCOMPARE(batch.exitCode(), 1); // pH 14 refused
    QVERIFY(out.contains("\r\n3,,,,"));
}

// A million rows run in the memory a thousand do: nothing of a row is kept once it is answered.
void TestBatchAnswer::runsAMillionRowsInBoundedMemory() {
    Folder folder;
    QByteArray rows = "pH,concentration_mM,volume_ml\n";
    const QByteArray cycle = [] {
        QByteArray rows;
        for (int i = 0; i < 1000; ++i) {
            rows += QByteArray::number(6.0 + (i % 21) / 10.0, 'f', 1) + ',' +
                    QByteArray::number(10 + i % 240) + ',' + QByteArray::number(10 + i % 490) +
                    '\n';
        }
        return rows;
    }();
    const QString thousand = folder.write("thousand.csv", rows + cycle);
    QFile million(folder.dir.filePath("million.csv"));
    QVERIFY(million.open(QIODevice::WriteOnly));
    million.write(rows);
    for (int i = 0; i < 1000; ++i) {
        million.write(cycle);
    }
    million.close();

    // A sanitizer keeps freed memory back on purpose (its quarantine), which no program keeps.
    const QStringList environment{"ASAN_OPTIONS=" + qEnvironmentVariable("ASAN_OPTIONS") +
                                  ":quarantine_size_mb=0:thread_local_quarantine_size_kb=0"};
    const PeakRun small = runForPeakMemory({"--batch", thousand, "--csv"}, environment);
    const PeakRun large = runForPeakMemory({"--batch", million.fileName(), "--csv"}, environment);
    QCOMPARE(small.status, 0);
    QCOMPARE(large.status, 0);
    QCOMPARE(small.lines, 1001);
    QCOMPARE(large.lines, 1000001);
    QVERIFY2(small.peakKiB > 0, "no peak read");
    qInfo("peak memory: a thousand rows %ld KiB, a million %ld KiB", small.peakKiB, large.peakKiB);
    // A thousand times the rows, the same memory: a little allowance for the allocator's pages.
    QVERIFY2(large.peakKiB < small.peakKiB + 2048,
             qPrintable(QString("a thousand rows: %1 KiB, a million: %2 KiB")
                            .arg(small.peakKiB)
                            .arg(large.peakKiB)));
}

QTEST_GUILESS_MAIN(TestBatchAnswer)

#include "tst_batch_answer.moc"
