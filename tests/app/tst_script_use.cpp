// What a script relies on in the built program's answers: every row of a recipe joins its row
// of the table by `record`; the CSV names the titrant the recipe titrates with; every JSON
// answer is one object naming the program and its version; a value read otherwise than written
// gives one note on stderr; an answer that promises a recipe without its values is refused; and
// values are read by GNU's rules for options.
#include "tests/support/program_run.h"
#include "tests/support/python_csv.h"

#include <QDir>
#include <QFile>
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

const QStringList mes{"--ph", "6.5", "--concentration", "50", "--volume", "100"};

// The pH series a plate of conditions spans, 6.0 to 8.0 in steps of 0.1.
QStringList pHSeries() {
    QStringList series;
    for (int i = 0; i <= 20; ++i) {
        series << QString::number(6.0 + i / 10.0, 'f', 1);
    }
    return series;
}

} // namespace

class TestScriptUse : public QObject {
    Q_OBJECT

private slots:
    void recipeRowsJoinTheTableByRecord();
    void csvNamesTheTitrantOfTheRecipe_data();
    void csvNamesTheTitrantOfTheRecipe();
    void everyJsonAnswerIsOneObject_data();
    void everyJsonAnswerIsOneObject();
    void notesAValueReadOtherwiseThanWritten_data();
    void notesAValueReadOtherwiseThanWritten();
    void refusesARecipeWithoutItsValues_data();
    void refusesARecipeWithoutItsValues();
    void readsValuesByGnuRules_data();
    void readsValuesByGnuRules();
};

// Every entry of every --all answer of a pH series, joined by `record` to --list, is that
// record of the table: the same name, pKa, molar mass and reagent. Names alone would not join
// (Citrate and Phosphate each stand for three records). Joined by a script with Python's csv.
void TestScriptUse::recipeRowsJoinTheTableByRecord() {
    QTemporaryDir folder;
    const ProgramRun table = runProgram({"--list", "--csv"});
    QCOMPARE(table.exitCode, 0);
    QFile tableFile(folder.filePath("table.csv"));
    QVERIFY(tableFile.open(QIODevice::WriteOnly));
    tableFile.write(table.out);
    tableFile.close();
    QStringList recipeFiles;
    // With 4.8 and 12.0 beside the series, Citrate and Phosphate each stand for two records.
    for (const QString& pH : pHSeries() + QStringList{"4.8", "12.0"}) {
        const ProgramRun all =
            runProgram({"--ph", pH, "--concentration", "50", "--volume", "100", "--all", "--csv"});
        QCOMPARE(all.exitCode, 0);
        recipeFiles << folder.filePath("recipes-" + pH + ".csv");
        QFile file(recipeFiles.last());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(all.out);
    }
    const QString join = R"(import csv, sys
with open(sys.argv[1], newline='') as f:
    table = {row['record']: row for row in csv.DictReader(f)}
joined, names, faults = 0, {}, []
for path in sys.argv[2:]:
    with open(path, newline='') as f:
        for row in csv.DictReader(f):
            record = table.get(row['record'])
            joined += 1
            names.setdefault(row['name'], set()).add(row['record'])
            if record is None:
                faults.append('no record ' + row['record'])
                continue
            for column in ('name', 'pKa', 'molarMass_g_per_mol', 'reagent'):
                if record[column] != row[column]:
                    faults.append(path + ': ' + column + ' ' + row[column] + ' / ' + record[column])
print(joined, len(names.get('Citrate', ())), len(names.get('Phosphate', ())))
print('\n'.join(faults))
)";
    const ProgramRun run = runProgram(QStringList{"-c", join, tableFile.fileName()} + recipeFiles,
                                      {}, {}, QStandardPaths::findExecutable("python3"));
    QCOMPARE(QString::fromUtf8(run.err), QString());
    const QStringList lines = QString::fromUtf8(run.out).split('\n');
    // 23 lists of one to seven entries; Citrate and Phosphate each for two records, which only
    // `record` tells apart.
    const QStringList counts = lines.value(0).split(' ');
    QVERIFY2(counts.value(0).toInt() > 80, qPrintable(lines.value(0)));
    QCOMPARE(counts.value(1), "2");
    QCOMPARE(counts.value(2), "2");
    QCOMPARE(lines.mid(1).join('\n').trimmed(), QString());
}

void TestScriptUse::csvNamesTheTitrantOfTheRecipe_data() {
    QTest::addColumn<QString>("concentration");
    QTest::addColumn<QString>("molarity");

    // Up to 20 mM the weaker NaOH; above, the stronger.
    QTest::newRow("10 mM") << "10"
                           << "0.1";
    QTest::newRow("20 mM") << "20"
                           << "0.1";
    QTest::newRow("21 mM") << "21"
                           << "1";
    QTest::newRow("250 mM") << "250"
                            << "1";
}

// The CSV's titrant and the JSON's are the ones the recipe's titration line names.
void TestScriptUse::csvNamesTheTitrantOfTheRecipe() {
    QFETCH(QString, concentration);
    QFETCH(QString, molarity);

    const QStringList question{"--ph", "7", "--concentration", concentration, "--volume", "100"};
    const ProgramRun text = runProgram(question);
    const ProgramRun csv = runProgram(question + QStringList{"--csv"});
    const ProgramRun json = runProgram(question + QStringList{"--json"});
    for (const ProgramRun* run : {&text, &csv, &json}) {
        QCOMPARE(QString::fromUtf8(run->err), QString());
        QCOMPARE(run->exitCode, 0);
    }
    static const QRegularExpression titration(R"(^Titrate with (\S+) M (\S+) to pH)",
                                              QRegularExpression::MultilineOption);
    const QRegularExpressionMatch line = titration.match(QString::fromUtf8(text.out));
    QVERIFY(line.hasMatch());
    QCOMPARE(line.captured(1), molarity);

    const QList<QStringList> records = csvRecords(csv.out);
    QCOMPARE(records.size(), 2);
    const QStringList header = records[0];
    const QStringList row = records[1];
    QCOMPARE(header.mid(header.size() - 2), (QStringList{"titrant", "titrant_M"}));
    QCOMPARE(row.value(header.indexOf("titrant")), line.captured(2));
    QCOMPARE(row.value(header.indexOf("titrant_M")), molarity);

    const QJsonObject titrant = QJsonDocument::fromJson(json.out)
                                    .object()
                                    .value("figures")
                                    .toObject()
                                    .value("titrant")
                                    .toObject();
    QCOMPARE(titrant.value("reagent").toString(), line.captured(2));
    QCOMPARE(titrant.value("molarity_M").toDouble(), molarity.toDouble());
}

void TestScriptUse::everyJsonAnswerIsOneObject_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input"); // for --batch -
    QTest::addColumn<int>("status");
    // The key of its payload.
    QTest::addColumn<QString>("payload");

    const QByteArray plate = "pH,concentration_mM,volume_ml\n6.5,50,100\n14,50,100\n";
    QTest::newRow("a recipe") << mes + QStringList{"--json"} << QByteArray() << 0 << "figures";
    QTest::newRow("the list alone")
        << QStringList{"--ph", "7", "--json"} << QByteArray() << 0 << "entries";
    QTest::newRow("an empty list")
        << QStringList{"--ph", "12.9", "--concentration", "50", "--volume", "100", "--json"}
        << QByteArray() << 0 << "entries";
    QTest::newRow("every recipe") << mes + QStringList{"--all", "--json"} << QByteArray() << 0
                                  << "recipes";
    QTest::newRow("the table") << QStringList{"--list", "--json"} << QByteArray() << 0 << "buffers";
    QTest::newRow("a batch, a row refused")
        << QStringList{"--batch", "-", "--json"} << plate << 1 << "answers";
    QTest::newRow("a batch of every recipe")
        << QStringList{"--batch", "-", "--json", "--all"} << plate << 1 << "answers";
    QTest::newRow("a batch without rows")
        << QStringList{"--batch", "-", "--json"} << QByteArray("pH,concentration_mM,volume_ml\n")
        << 0 << "answers";
}

void TestScriptUse::everyJsonAnswerIsOneObject() {
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(int, status);
    QFETCH(QString, payload);

    const ProgramRun run = runProgram(arguments, {}, {}, QStringLiteral(TALOREN_PROGRAM), 30000,
                                      input.isEmpty() ? std::nullopt : std::optional(input));
    QCOMPARE(run.exitCode, status);
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(run.out, &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    QVERIFY(document.isObject());
    const QJsonObject answer = document.object();
    QCOMPARE(QString::fromUtf8(runProgram({"--version"}).out),
             answer.value("program").toString() + " " + answer.value("version").toString() + "\n");
    QVERIFY2(answer.contains(payload), qPrintable(QString::fromUtf8(run.out)));
    // What python3 -m json.tool reads as well.
    const ProgramRun tool = runProgram({"-m", "json.tool"}, {}, {},
                                       QStandardPaths::findExecutable("python3"), 30000, run.out);
    QCOMPARE(QString::fromUtf8(tool.err), QString());
    QCOMPARE(tool.exitCode, 0);
}

void TestScriptUse::notesAValueReadOtherwiseThanWritten_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("note"); // empty for none

    const auto row = [](const char* locale, const char* option, const QString& text,
                        const QString& note) {
        QTest::addRow("%s %s %s", locale, option, qPrintable(text))
            << locale << option << text << note;
    };
    // The grouping mark is skipped: 1,3 is 13 where "," groups digits.
    row("C", "--ph", "1,3", "--ph: 1,3 reads as 13 here (decimal mark '.')");
    row("C", "--concentration", "0,50",
        "--concentration: 0,50 reads as 50 here (decimal mark '.')");
    // The field's pattern rounds the value.
    row("C", "--ph", "7.45", "--ph: 7.45 is taken as 7.5");
    row("C", "--ph", "7.04", "--ph: 7.04 is taken as 7.0");
    row("C", "--volume", "250.5", "--volume: 250.5 is taken as 251");
    row("C", "--concentration", "25.555", "--concentration: 25.555 is taken as 25.55");
    // Both at once, in one note.
    row("C", "--volume", "1,0.5",
        "--volume: 1,0.5 reads as 10.5 here (decimal mark '.'), taken as 11");
    // Reformatted, but the same number: no note.
    row("C", "--ph", "7", "");
    row("C", "--ph", "5.", "");
    row("C", "--concentration", "25.5", "");
    row("C", "--volume", "100", "");
    row("C", "--ph", " 7.0 ", "");
    row("de_DE", "--ph", "7,45", "--ph: 7,45 is taken as 7,5");
    row("de_DE", "--concentration", "2.5",
        "--concentration: 2.5 reads as 25 here (decimal mark ',')");
    row("de_DE", "--volume", "1.00", "--volume: 1.00 reads as 100 here (decimal mark ',')");
    row("de_DE", "--ph", "6,5", "");
    row("fr_FR", "--ph", "7,45", "--ph: 7,45 is taken as 7,5");
    row("fr_FR", "--concentration", "2\u202F5",
        "--concentration: 2\u202F5 reads as 25 here (decimal mark ',')");
    row("fr_FR", "--volume", "250", "");
}

// One note on stderr, the answer given, status 0; the answer holds the value as taken.
void TestScriptUse::notesAValueReadOtherwiseThanWritten() {
    QFETCH(QString, locale);
    QFETCH(QString, option);
    QFETCH(QString, text);
    QFETCH(QString, note);

    QStringList arguments{"--ph", "7", "--concentration", "50", "--volume", "100", "--json"};
    arguments[arguments.indexOf(option) + 1] = text;
    const ProgramRun run = runProgram(arguments, {"LANG=" + locale + ".UTF-8"});
    QCOMPARE(QString::fromUtf8(run.err), note.isEmpty() ? QString() : "taloren: " + note + "\n");
    QCOMPARE(run.exitCode, 0);
    const QJsonObject inputs = QJsonDocument::fromJson(run.out).object().value("inputs").toObject();
    const QString key = option == "--ph"              ? "pH"
                        : option == "--concentration" ? "concentration_mM"
                                                      : "volume_ml";
    const QString taken = inputs.value(key).toObject().value("text").toString();
    if (note.contains("taken as")) {
        QVERIFY2(note.endsWith(" " + taken), qPrintable(taken));
    }
}

void TestScriptUse::refusesARecipeWithoutItsValues_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("firstLine"); // of stderr
    QTest::addColumn<QString>("out");       // a part stdout holds; empty for nothing at all

    const QString needs = "asks for a recipe, which needs --concentration and --volume; missing: ";
    QTest::newRow("CSV") << QStringList{"--ph", "7", "--csv"} << 2
                         << "taloren: --csv " + needs + "--concentration, --volume"
                         << "";
    QTest::newRow("an entry, no volume")
        << QStringList{"--ph", "7", "--entry", "2", "--concentration", "50"} << 2
        << "taloren: --entry " + needs + "--volume"
        << "";
    QTest::newRow("a buffer, no concentration")
        << QStringList{"--ph", "6.5", "--buffer", "MES", "--volume", "100", "--json"} << 2
        << "taloren: --buffer " + needs + "--concentration"
        << "";
    QTest::newRow("every entry") << QStringList{"--ph", "7", "--all", "--volume", "100"} << 2
                                 << "taloren: --all " + needs + "--concentration"
                                 << "";
    QTest::newRow("a PDF") << QStringList{"--ph", "7", "--concentration", "50", "--pdf", "x.pdf"}
                           << 2 << "taloren: --pdf " + needs + "--volume"
                           << "";
    // Text and JSON without a chosen entry: the list alone, and why no recipe follows.
    const QString listAlone =
        "taloren: the list alone: a recipe needs --concentration and --volume";
    QTest::newRow("text, the list alone")
        << QStringList{"--ph", "7", "--volume", "100"} << 0 << listAlone
        << "Suitable buffer components:\nACES, pKa 6.99\nADA, pKa 6.91\nPIPES, pKa 7.10\n"
           "Phosphate, pKa 7.20\nBES, pKa 7.26\nMOPS, pKa 7.31\n";
    QTest::newRow("JSON, the list alone")
        << QStringList{"--ph", "7", "--json", "--concentration", "50"} << 0 << listAlone
        << "\"entries\"";
}

void TestScriptUse::refusesARecipeWithoutItsValues() {
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, firstLine);
    QFETCH(QString, out);

    QTemporaryDir folder;
    const ProgramRun run = runProgram(arguments, {}, {}, QStringLiteral(TALOREN_PROGRAM), 30000,
                                      std::nullopt, folder.path());
    QCOMPARE(QString::fromUtf8(run.err).section('\n', 0, 0), firstLine);
    QCOMPARE(run.exitCode, status);
    if (out.isEmpty()) {
        QCOMPARE(run.out, QByteArray());
    } else if (arguments.contains("--json")) {
        const QJsonObject answer = QJsonDocument::fromJson(run.out).object();
        QCOMPARE(answer.value("entries").toArray().size(), 6);
        for (const char* member : {"buffer", "figures", "caption", "recipe"}) {
            QVERIFY2(!answer.contains(member), member);
        }
    } else {
        QCOMPARE(QString::fromUtf8(run.out), out); // no caption, no empty recipe
    }
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{}); // no PDF either
}

void TestScriptUse::readsValuesByGnuRules_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("firstLine");  // of stderr, empty for none
    QTest::addColumn<QStringList>("sameAs"); // a command line of the same answer; or none
    QTest::addColumn<QString>("file");       // a file the run writes in its folder

    const QString holds =
        "not in the list, which holds 1 ACES, 2 ADA, 3 PIPES, 4 Phosphate, 5 BES, 6 MOPS";
    const QStringList at7{"--ph", "7", "--concentration", "50", "--volume", "100"};
    // The next argument is the value of an option that takes one, whatever it starts with.
    QTest::newRow("a PDF named like an option")
        << at7 + QStringList{"--pdf", "--x.pdf"} << 0 << "" << QStringList{} << "--x.pdf";
    QTest::newRow("a buffer named like an option")
        << at7 + QStringList{"--buffer", "--all"} << 1 << "taloren: --buffer --all: " + holds
        << QStringList{} << "";
    QTest::newRow("a pH that is an option's name")
        << QStringList{"--ph", "--json"} << 1
        << "taloren: --ph: Please Enter a numeric value between 1 and 13" << QStringList{} << "";
    // An option without a value takes none.
    QTest::newRow("JSON with a value")
        << at7 + QStringList{"--json=1"} << 2
        << "taloren: option '--json' doesn't allow an argument" << QStringList{} << "";
    QTest::newRow("every entry with a value, shortened")
        << at7 + QStringList{"--al=yes"} << 2 << "taloren: option '--all' doesn't allow an argument"
        << QStringList{} << "";
    QTest::newRow("help with a value")
        << QStringList{"--help=1"} << 2 << "taloren: option '--help' doesn't allow an argument"
        << QStringList{} << "";
    // The last of a repeated option counts.
    QTest::newRow("a pH given twice")
        << QStringList{"--ph", "7", "--ph", "8", "--concentration", "50", "--volume", "100"} << 0
        << "" << QStringList{"--ph", "8", "--concentration", "50", "--volume", "100"} << "";
    QTest::newRow("an entry given twice")
        << at7 + QStringList{"--entry", "1", "--entry=3", "--csv"} << 0 << ""
        << at7 + QStringList{"--entry", "3", "--csv"} << "";
}

void TestScriptUse::readsValuesByGnuRules() {
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, firstLine);
    QFETCH(QStringList, sameAs);
    QFETCH(QString, file);

    QTemporaryDir folder;
    const ProgramRun run = runProgram(arguments, {}, {}, QStringLiteral(TALOREN_PROGRAM), 30000,
                                      std::nullopt, folder.path());
    QCOMPARE(QString::fromUtf8(run.err).section('\n', 0, 0), firstLine);
    QCOMPARE(run.exitCode, status);
    if (!sameAs.isEmpty()) {
        QCOMPARE(run.out, runProgram(sameAs).out);
    }
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files),
             file.isEmpty() ? QStringList{} : QStringList{file});
    if (!file.isEmpty()) {
        QFile pdf(folder.filePath(file));
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QVERIFY(pdf.read(5) == "%PDF-");
    }
}

QTEST_GUILESS_MAIN(TestScriptUse)

#include "tst_script_use.moc"
