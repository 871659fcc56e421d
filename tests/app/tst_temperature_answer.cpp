// The built program's answers with --temperature: the list ranked by the pKa at that
// temperature, each recipe followed by the temperature's part (a line of text, JSON members,
// CSV columns at the end), a buffer without thermodynamic data named as such, the same
// figures in German and French marks, 25 °C giving today's answer with the target pH as the pH
// to titrate to, and the refusals: values out of 4 to 60 °C or no number (status 1) and
// --temperature with --pdf (status 2).
#include "tests/support/program_run.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using TestSupport::answerFault;
using TestSupport::ProgramRun;
using TestSupport::runProgram;

namespace {

const QStringList german{"LANG=de_DE.UTF-8"};
const QStringList french{"LANG=fr_FR.UTF-8"};
const QStringList fifty100{"--concentration", "50", "--volume", "100"};

// pH 7.4 at 37 °C: Tris (8.06 at 25 °C) moves near enough to be listed, TES and HEPES lead.
const QStringList listAt7_4At37{"TES, pKa 7.61",  "HEPES, pKa 7.66", "Phosphate, pKa 7.20",
                                "MOPS, pKa 7.31", "BES, pKa 7.26",   "Tris, pKa 8.06",
                                "PIPES, pKa 7.10"};
const QStringList trisRecipe{"To obtain 100 ml of 50 mM Tris buffer (pKa 8.06)",
                             "",
                             "Dissolve 0.6070 g free acid in about 80 ml of pure water",
                             "Titrate with 1 M NaOH to pH 7.4 at 25\u00B0C",
                             "Make up volume to 100 ml",
                             "",
                             "ATTENTION",
                             "Be aware that the pH will change with temparature , buffer "
                             "additives,..."};

QStringList withComma(QStringList lines) {
    for (QString& line : lines) {
        line.replace(QRegularExpression("(\\d)\\.(\\d)"), "\\1,\\2");
    }
    return lines;
}

QStringList outLines(const ProgramRun& run) {
    QString out = QString::fromUtf8(run.out);
    if (out.endsWith('\n')) {
        out.chop(1);
    }
    return out.split('\n');
}

// The records of a CSV answer; the fields hold no quotes or line breaks here but the source's
// commas, so a quoted field is read as one.
QList<QStringList> csvRecords(const QByteArray& out) {
    QList<QStringList> records;
    static const QRegularExpression field("\"([^\"]*)\"|([^,]*)");
    for (const QString& line : QString::fromUtf8(out).split("\r\n", Qt::SkipEmptyParts)) {
        QStringList record;
        for (qsizetype at = 0; at <= line.size();) {
            const QRegularExpressionMatch match = field.match(line, at);
            record << (match.hasCaptured(1) ? match.captured(1) : match.captured(2));
            at = match.capturedEnd() + 1;
        }
        records << record;
    }
    return records;
}

} // namespace

class TestTemperatureAnswer : public QObject {
    Q_OBJECT

private slots:
    void answersWithTheTemperaturesPart_data();
    void answersWithTheTemperaturesPart();
    void jsonAndCsvCarryTheTemperaturesPart_data();
    void jsonAndCsvCarryTheTemperaturesPart();
    void at25CTheAnswerIsTodays_data();
    void at25CTheAnswerIsTodays();
    void refusesWhatTheRangeRefuses_data();
    void refusesWhatTheRangeRefuses();
    void refusesATemperatureOnThePrintedPage();
};

void TestTemperatureAnswer::answersWithTheTemperaturesPart_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QStringList>("list");
    // The temperature's line of each recipe, in the answer's order.
    QTest::addColumn<QStringList>("temperatureLines");
    // The first recipe's caption and lines, which stay as at 25 °C; empty: not compared here.
    QTest::addColumn<QStringList>("recipe");

    const QString trisAt37 =
        "At 37\u00B0C: pKa 7.74; for pH 7.4 at 37\u00B0C titrate to pH 7.72 at "
        "25\u00B0C";
    QTest::newRow("Tris for pH 7.4 at 37 °C: titrate to 7.72")
        << QStringList{"--ph", "7.4", "--temperature", "37", "--buffer", "tris"} + fifty100
        << QStringList{} << listAt7_4At37 << QStringList{trisAt37}
        << QStringList{"Recipe for Tris buffer:"} + trisRecipe;
    // The recipe keeps its "." where the window's does; the list and the temperature's line
    // take the locale's marks.
    QStringList commaRecipe = QStringList{"Recipe for Tris buffer:"} + trisRecipe;
    commaRecipe[3] = "Dissolve 0,6070 g free acid in about 80 ml of pure water";
    for (const auto& [name, environment] :
         {std::pair{"German", german}, std::pair{"French", french}}) {
        QTest::addRow("Tris for pH 7,4 at 37 °C, %s", name)
            << QStringList{"--ph", "7,4", "--temperature", "37", "--buffer", "tris"} + fifty100
            << environment << withComma(listAt7_4At37) << withComma({trisAt37}) << commaRecipe;
    }
    // At 4 °C TES overtakes HEPES, Tricine and Tris come near and Bicine (0.51) stays out.
    QTest::newRow("pH 8.3 at 4 °C")
        << QStringList{"--ph", "8.3", "--temperature", "4"} + fifty100 << QStringList{}
        << QStringList{"TES, pKa 7.61", "HEPES, pKa 7.66", "Tricine, pKa 8.26", "Tris, pKa 8.06"}
        << QStringList{"At 4\u00B0C: pKa 8.04; for pH 8.3 at 4\u00B0C titrate to pH 7.87 at "
                       "25\u00B0C"}
        << QStringList{};
    QTest::newRow("Formate and Benzoate have no data: their 25 °C pKa, named as such")
        << QStringList{"--ph", "3.7", "--temperature", "60", "--all"} + fifty100 << QStringList{}
        << QStringList{"Formate, pKa 3.75", "Benzoate, pKa 4.20"}
        << QStringList{"At 60\u00B0C: no thermodynamic data for Formate; pKa and pH as at "
                       "25\u00B0C",
                       "At 60\u00B0C: no thermodynamic data for Benzoate; pKa and pH as at "
                       "25\u00B0C"}
        << QStringList{};
    QTest::newRow("no suitable buffer: no temperature's part")
        << QStringList{"--ph", "12.9", "--temperature", "37"} + fifty100 << QStringList{}
        << QStringList{"(no suitable buffers found)"} << QStringList{} << QStringList{};
}

void TestTemperatureAnswer::answersWithTheTemperaturesPart() {
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(QStringList, list);
    QFETCH(QStringList, temperatureLines);
    QFETCH(QStringList, recipe);

    const ProgramRun run = runProgram(arguments, environment);
    QVERIFY2(answerFault(run).isEmpty(), qPrintable(answerFault(run)));
    const QStringList lines = outLines(run);
    QCOMPARE(lines.first(), QString("Suitable buffer components:"));
    QCOMPARE(lines.mid(1, list.size()), list);
    QStringList added;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].startsWith("At ")) {
            added << lines[i];
            // One line after the recipe, whose last line is the warning.
            QVERIFY(lines[i - 1].startsWith("Be aware that the pH will change"));
            QVERIFY(i + 1 == lines.size() || lines[i + 1].isEmpty());
        }
    }
    QCOMPARE(added, temperatureLines);
    if (!recipe.isEmpty()) {
        const qsizetype caption = list.size() + 2;
        QCOMPARE(lines.mid(caption, recipe.size()), recipe);
    }
}

void TestTemperatureAnswer::jsonAndCsvCarryTheTemperaturesPart_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment");
    // Per recipe: temperature_C, pKa_at_temperature, titrate_to_pH_at_25C ("null" for none)
    // and a piece of temperature_source.
    QTest::addColumn<QList<QStringList>>("parts");

    const QStringList tris{"37", "7.74", "7.72", "Table 7.68"};
    QTest::newRow("Tris at 37 °C")
        << QStringList{"--ph", "7.4", "--temperature", "37", "--entry", "6"} + fifty100
        << QStringList{} << QList<QStringList>{tris};
    QTest::newRow("Tris at 37 °C, German")
        << QStringList{"--ph", "7,4", "--temperature", "37", "--entry", "6"} + fifty100 << german
        << QList<QStringList>{tris};
    QTest::newRow("37.5 °C in French marks")
        << QStringList{"--ph", "7,4", "--temperature", "37,5", "--buffer", "Tris"} + fifty100
        << french << QList<QStringList>{{"37.5", "7.73", "7.73", "Table 7.68"}};
    QTest::newRow("every entry, neither with data")
        << QStringList{"--ph", "3.7", "--temperature", "60", "--all"} + fifty100 << QStringList{}
        << QList<QStringList>{{"60", "null", "null", "no data"}, {"60", "null", "null", "no data"}};
}

void TestTemperatureAnswer::jsonAndCsvCarryTheTemperaturesPart() {
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(QList<QStringList>, parts);
    const bool all = arguments.contains("--all");

    const ProgramRun json = runProgram(arguments + QStringList{"--json"}, environment);
    QVERIFY2(answerFault(json).isEmpty(), qPrintable(answerFault(json)));
    const QJsonObject answer = QJsonDocument::fromJson(json.out).object();
    QList<QJsonObject> recipes;
    if (all) {
        for (const QJsonValue& recipe : answer["recipes"].toArray()) {
            recipes << recipe.toObject();
        }
    } else {
        recipes << answer;
    }
    QCOMPARE(recipes.size(), parts.size());
    const auto shown = [](const QJsonValue& value) {
        return value.isNull() ? QString("null") : QString::number(value.toDouble(), 'g', 10);
    };
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QJsonObject& recipe = recipes[i];
        QCOMPARE(shown(recipe["temperature_C"]), parts[i][0]);
        QCOMPARE(shown(recipe["pKa_at_temperature"]), parts[i][1]);
        QCOMPARE(shown(recipe["titrate_to_pH_at_25C"]), parts[i][2]);
        QVERIFY2(recipe["temperature_source"].toString().contains(parts[i][3]),
                 qPrintable(recipe["temperature_source"].toString()));
    }

    const ProgramRun csv = runProgram(arguments + QStringList{"--csv"}, environment);
    QVERIFY2(answerFault(csv).isEmpty(), qPrintable(answerFault(csv)));
    const QList<QStringList> records = csvRecords(csv.out);
    QCOMPARE(records.size(), parts.size() + 1);
    const QStringList temperatureColumns{"temperature_C", "pKa_at_temperature",
                                         "titrate_to_pH_at_25C", "temperature_source"};
    QCOMPARE(records[0].mid(records[0].size() - 4), temperatureColumns);
    // Today's columns come first, as they are.
    const ProgramRun today =
        runProgram(QStringList{"--ph", "7", "--csv"} + fifty100 + QStringList{"--entry", "1"});
    QCOMPARE(records[0].mid(0, records[0].size() - 4), csvRecords(today.out).value(0));
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QStringList row = records[i + 1];
        QCOMPARE(row.size(), records[0].size());
        QStringList expected = parts[i].mid(0, 3);
        expected.replaceInStrings("null", "");
        QCOMPARE(row.mid(row.size() - 4, 3), expected);
        QVERIFY2(row.last().contains(parts[i][3]), qPrintable(row.last()));
    }
}

void TestTemperatureAnswer::at25CTheAnswerIsTodays_data() {
    QTest::addColumn<QString>("pH");
    for (int tenths = 10; tenths <= 130; tenths += 5) {
        QTest::addRow("pH %.1f", tenths / 10.0) << QString::number(tenths / 10.0, 'f', 1);
    }
}

void TestTemperatureAnswer::at25CTheAnswerIsTodays() {
    QFETCH(QString, pH);
    const QStringList question = QStringList{"--ph", pH, "--all"} + fifty100;
    const ProgramRun today = runProgram(question);
    const ProgramRun at25 = runProgram(question + QStringList{"--temperature", "25"});
    QVERIFY2(answerFault(today).isEmpty(), qPrintable(answerFault(today)));
    QVERIFY2(answerFault(at25).isEmpty(), qPrintable(answerFault(at25)));

    // Without the temperature's lines the answer is today's, byte for byte.
    QStringList lines = outLines(at25);
    QStringList added;
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        if (lines[i].startsWith("At 25\u00B0C: ")) {
            added.prepend(lines.takeAt(i));
        }
    }
    QCOMPARE(lines.join('\n') + '\n', QString::fromUtf8(today.out));

    // One per entry, in the list's order: the entry's own pKa, and the target pH to titrate to.
    QStringList entries = outLines(today);
    entries = entries.mid(1, entries.indexOf("") - 1);
    if (entries == QStringList{"(no suitable buffers found)"}) {
        entries.clear();
    }
    QCOMPARE(added.size(), entries.size());
    static const QRegularExpression withData(
        "^At 25\u00B0C: pKa (\\S+); for pH (\\S+) at 25\u00B0C titrate to pH (\\S+) at 25\u00B0C$");
    for (qsizetype i = 0; i < added.size(); ++i) {
        const QRegularExpressionMatch match = withData.match(added[i]);
        if (!match.hasMatch()) {
            QVERIFY2(
                added[i].contains("no thermodynamic data for " + entries[i].section(',', 0, 0)),
                qPrintable(added[i]));
            continue;
        }
        QCOMPARE(match.captured(1), entries[i].section("pKa ", 1));
        QCOMPARE(match.captured(2), pH);
        QCOMPARE(match.captured(3), pH + "0");
    }
}

void TestTemperatureAnswer::refusesWhatTheRangeRefuses_data() {
    QTest::addColumn<QString>("temperature");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QString>("err");

    const QString range = "Please Enter a numeric value between 4 and 60";
    QTest::newRow("3.9 °C") << "3.9" << QStringList{} << "taloren: --temperature: " + range + "\n";
    QTest::newRow("60.1 °C") << "60.1" << QStringList{}
                             << "taloren: --temperature: " + range + "\n";
    QTest::newRow("no number") << "warm" << QStringList{}
                               << "taloren: --temperature: " + range + "\n";
    QTest::newRow("German 3,9 °C") << "3,9" << german << "taloren: --temperature: " + range + "\n";
    QTest::newRow("German: \".\" groups, so 37.5 is 375")
        << "37.5" << german
        << "taloren: --temperature: 37.5 reads as 375 here (decimal mark ','): " + range + "\n";
}

void TestTemperatureAnswer::refusesWhatTheRangeRefuses() {
    QFETCH(QString, temperature);
    QFETCH(QStringList, environment);
    QFETCH(QString, err);

    for (const QStringList& output : {QStringList{}, QStringList{"--json"}, QStringList{"--csv"}}) {
        const ProgramRun run =
            runProgram(QStringList{"--ph", "7", "--temperature", temperature} + fifty100 + output,
                       environment);
        QVERIFY2(run.finished, "no answer");
        QCOMPARE(QString::fromUtf8(run.err), err);
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(QString::fromUtf8(run.out), QString());
    }
}

void TestTemperatureAnswer::refusesATemperatureOnThePrintedPage() {
    const QTemporaryDir folder;
    const QString page = folder.filePath("page.pdf");
    const ProgramRun run =
        runProgram(QStringList{"--ph", "7.4", "--temperature", "37", "--pdf", page} + fifty100);
    QVERIFY2(run.finished, "no answer");
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.startsWith("taloren: --temperature and --pdf cannot be used together\n"),
             run.err.constData());
    QVERIFY(run.out.isEmpty());
    QVERIFY(!QFile::exists(page));
}

QTEST_GUILESS_MAIN(TestTemperatureAnswer)
#include "tst_temperature_answer.moc"
