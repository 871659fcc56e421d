// The built program answers a recipe asked for on the command line as the window would show it
// after the values were typed and each field left with Tab: as text, as JSON, as CSV and as the
// printed page in PDF, for one entry or every entry; lists the buffer table itself; refuses what
// the fields refuse and a command line that contradicts itself; and needs no display and no GUI
// for text, JSON and CSV. JSON is read back with QJsonDocument, CSV with Python's csv module,
// and the table is checked against the table itself.
#include "core/buffer_table.h"
#include "entry/format_text.h"
#include "tests/support/pdf_text.h"
#include "tests/support/program_run.h"
#include "tests/support/python_csv.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <charconv>
#include <cmath>

using TestSupport::answerFault;
using TestSupport::csvRecords;
using TestSupport::pdfTextLines;
using TestSupport::ProgramRun;
using TestSupport::runProgram;

namespace {

const QStringList workedExample{"--ph", "6.5", "--concentration", "50", "--volume", "100"};
const QStringList german{"LANG=de_DE.UTF-8"};

const QStringList listAt6_5{"Bis-tris, pKa 6.46", "Citrate, pKa 6.40", "MES, pKa 6.21",
                            "ADA, pKa 6.91", "ACES, pKa 6.99"};
const QStringList listAt7{"ACES, pKa 6.99",      "ADA, pKa 6.91", "PIPES, pKa 7.10",
                          "Phosphate, pKa 7.20", "BES, pKa 7.26", "MOPS, pKa 7.31"};
const QString warning = "Be aware that the pH will change with temparature , buffer additives,...";

QStringList withComma(QStringList lines) {
    for (QString& line : lines) {
        line.replace(QRegularExpression("(\\d)\\.(\\d)"), "\\1,\\2");
    }
    return lines;
}

QStringList recipeLines(const QString& name, const QString& pKa, const QString& figures,
                        const QString& mass, const QString& water, const QString& titrant,
                        const QString& pH, const QString& volume) {
    return {"To obtain " + figures + " " + name + " buffer (pKa " + pKa + ")",
            "",
            "Dissolve " + mass + " g free acid in about " + water + " ml of pure water",
            "Titrate with " + titrant + " M NaOH to pH " + pH + " at 25\u00B0C",
            "Make up volume to " + volume + " ml",
            "",
            "ATTENTION",
            warning};
}

const QStringList mesRecipe =
    recipeLines("MES", "6.21", "100 ml of 50 mM", "0.9760", "80", "1", "6.5", "100");

// The text answer: the list under its heading, an empty line, the caption and the recipe.
QString textAnswer(const QStringList& list, const QString& caption, const QStringList& recipe) {
    QStringList lines{"Suitable buffer components:"};
    lines << (list.isEmpty() ? QStringList{"(no suitable buffers found)"} : list) << "" << caption
          << recipe;
    return lines.join('\n') + '\n';
}

// The answer parsed as JSON; a failed test names what it could not read.
QJsonDocument jsonAnswer(const QByteArray& out) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(out, &error);
    if (error.error != QJsonParseError::NoError) {
        qWarning("not JSON: %s\n%s", qPrintable(error.errorString()), out.constData());
    }
    return document;
}

QStringList linesOf(const QJsonValue& array) {
    QStringList lines;
    for (const QJsonValue& line : array.toArray()) {
        lines << line.toString();
    }
    return lines;
}

const QStringList recipeCsvHeader{"pH",
                                  "concentration_mM",
                                  "volume_ml",
                                  "position",
                                  "name",
                                  "pKa",
                                  "molarMass_g_per_mol",
                                  "reagent",
                                  "mass_g",
                                  "water_ml",
                                  "finalVolume_ml",
                                  "record",
                                  "titrant",
                                  "titrant_M"};

// The mass and the water as the recipe's third line shows them, with ".".
QStringList massAndWater(const QString& dissolveLine) {
    static const QRegularExpression figures(R"(^Dissolve (\S+) g .* in about (\S+) ml)");
    const QRegularExpressionMatch match = figures.match(dissolveLine);
    return {match.captured(1).replace(",", "."), match.captured(2)};
}

} // namespace

class TestRecipeAnswer : public QObject {
    Q_OBJECT

private slots:
    void answersAsTheWindowShows_data();
    void answersAsTheWindowShows();
    void refusesWhatTheFieldsRefuse_data();
    void refusesWhatTheFieldsRefuse();
    void answersAsJson_data();
    void answersAsJson();
    void answersAsCsv_data();
    void answersAsCsv();
    void everyEntryAnswersAsEachAlone_data();
    void everyEntryAnswersAsEachAlone();
    void listsTheTable_data();
    void listsTheTable();
    void needsNoDisplayNorGuiToolkit_data();
    void needsNoDisplayNorGuiToolkit();
    void textJsonAndCsvNeedNotEvenTheGuiModule();
    void writesThePrintedPageAsPdf_data();
    void writesThePrintedPageAsPdf();
    void pdfThatCannotBeWrittenLeavesNothingBehind_data();
    void pdfThatCannotBeWrittenLeavesNothingBehind();
    void answerThatCannotBeWrittenIsAnError();
    void pdfOfTheSameRecipeIsTheSameFile_data();
    void pdfOfTheSameRecipeIsTheSameFile();
};

void TestRecipeAnswer::answersAsTheWindowShows_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QString>("out");
    // Said on stderr beside the answer.
    QTest::addColumn<QString>("err");

    const QString mes = textAnswer(listAt6_5, "Recipe for MES buffer:", mesRecipe);
    QTest::newRow("worked example, third entry")
        << workedExample + QStringList{"--entry", "3"} << QStringList{} << mes << QString();
    QTest::newRow("worked example, by name in any case")
        << workedExample + QStringList{"--buffer", "mES"} << QStringList{} << mes << QString();
    QTest::newRow("first entry, as after the list rebuild")
        << workedExample << QStringList{}
        << textAnswer(listAt6_5, "Recipe for Bis-tris buffer:",
                      recipeLines("Bis-tris", "6.46", "100 ml of 50 mM", "1.0460", "80", "1", "6.5",
                                  "100"))
        << QString();
    // The field reformats 7 to 7.0 and 7.04 to 7.0, and the search takes the reformatted text.
    // Without both values the answer is the list alone.
    const QString listAlone = "taloren: the list alone: a recipe needs --concentration and "
                              "--volume\n";
    QTest::newRow("pH 7 without the other two: the list alone")
        << QStringList{"--ph", "7"} << QStringList{}
        << "Suitable buffer components:\n" + listAt7.join('\n') + "\n"
        << listAlone;
    QTest::newRow("pH 7.04 searches 7.0")
        << QStringList{"--ph", "7.04", "--volume", "100"} << QStringList{}
        << "Suitable buffer components:\n" + listAt7.join('\n') + "\n"
        << "taloren: --ph: 7.04 is taken as 7.0\n" + listAlone;
    QTest::newRow("concentration 20 and volume 13")
        << QStringList{"--ph", "7", "--concentration", "20", "--volume", "13", "--buffer", "pipes"}
        << QStringList{}
        << textAnswer(
               listAt7, "Recipe for PIPES buffer:",
               recipeLines("PIPES", "7.1", "13 ml of 20 mM", "0.0786", "10", "0.1", "7", "13"))
        << QString();
    QTest::newRow("no suitable buffer")
        << QStringList{"--ph", "11.7", "--concentration", "50", "--volume", "100"} << QStringList{}
        << textAnswer({}, "Recipe", {}) << QString();
    // Every entry's recipe in the list's order, each as the window shows it when chosen.
    QTest::newRow("every entry")
        << QStringList{"--ph", "7", "--concentration", "20", "--volume", "13", "--all"}
        << QStringList{}
        << textAnswer(
               listAt7, "Recipe for ACES buffer:",
               recipeLines("ACES", "6.99", "13 ml of 20 mM", "0.0474", "10", "0.1", "7", "13") +
                   QStringList{"", "Recipe for ADA buffer:"} +
                   recipeLines("ADA", "6.91", "13 ml of 20 mM", "0.0495", "10", "0.1", "7", "13") +
                   QStringList{"", "Recipe for PIPES buffer:"} +
                   recipeLines("PIPES", "7.1", "13 ml of 20 mM", "0.0786", "10", "0.1", "7", "13") +
                   QStringList{"", "Recipe for Phosphate buffer:"} +
                   recipeLines("Phosphate", "7.2", "13 ml of 20 mM", "0.0312", "10", "0.1", "7",
                               "13")
                       .replaceInStrings("g free acid", "g NaH2PO4") +
                   QStringList{"", "Recipe for BES buffer:"} +
                   recipeLines("BES", "7.26", "13 ml of 20 mM", "0.0555", "10", "0.1", "7", "13") +
                   QStringList{"", "Recipe for MOPS buffer:"} +
                   recipeLines("MOPS", "7.31", "13 ml of 20 mM", "0.0544", "10", "0.1", "7", "13"))
        << QString();
    QTest::newRow("every entry of an empty list: none")
        << QStringList{"--ph", "11.7", "--concentration", "50", "--volume", "100", "--all"}
        << QStringList{} << "Suitable buffer components:\n(no suitable buffers found)\n"
        << QString();
    // GNU's rules: prefixes that name one option alone, and "--" at the end of the options.
    QTest::newRow("options shortened, then \"--\"")
        << QStringList{"--ph=6.5", "--conc", "50", "--vol", "100", "--ent", "3", "--"}
        << QStringList{} << mes << QString();

    // The locale's marks in the list and the mass and water; "." in the running text.
    const QString germanMes = textAnswer(
        withComma(listAt6_5), "Recipe for MES buffer:",
        recipeLines("MES", "6.21", "100 ml of 50 mM", "0,9760", "80", "1", "6.5", "100"));
    QTest::newRow("German: LANG") << QStringList{"--ph",     "6,5", "--concentration", "50",
                                                 "--volume", "100", "--entry",         "3"}
                                  << german << germanMes << QString();
    QTest::newRow("German: LC_NUMERIC over LANG")
        << QStringList{"--ph", "6,5", "--concentration", "50", "--volume", "100", "--entry", "3"}
        << QStringList{"LANG=C.UTF-8", "LC_NUMERIC=de_DE.UTF-8"} << germanMes << QString();
    QTest::newRow("German: LC_ALL over LC_NUMERIC")
        << workedExample + QStringList{"--entry", "3"}
        << QStringList{"LC_ALL=C.UTF-8", "LC_NUMERIC=de_DE.UTF-8"}
        << textAnswer(listAt6_5, "Recipe for MES buffer:", mesRecipe) << QString();
    // "." groups digits in German: 2.5 is 25.
    QTest::newRow("German: a grouping mark")
        << QStringList{"--ph",     "6,5", "--concentration", "2.5",
                       "--volume", "100", "--buffer",        "MES"}
        << german
        << textAnswer(
               withComma(listAt6_5), "Recipe for MES buffer:",
               recipeLines("MES", "6.21", "100 ml of 25 mM", "0,4880", "80", "1", "6.5", "100"))
        << "taloren: --concentration: 2.5 reads as 25 here (decimal mark ',')\n";
}

void TestRecipeAnswer::answersAsTheWindowShows() {
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(QString, out);
    QFETCH(QString, err);

    const ProgramRun run = runProgram(arguments, environment);
    QVERIFY2(run.finished, "no answer");
    QCOMPARE(run.exitStatus, QProcess::NormalExit);
    QCOMPARE(QString::fromUtf8(run.err), err);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(QString::fromUtf8(run.out), out);
}

void TestRecipeAnswer::refusesWhatTheFieldsRefuse_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("err");

    const QString pHRange = "Please Enter a numeric value between 1 and 13";
    const QString concentrationRange = "Please Enter a numeric value between 1 and 250";
    const QString volumeRange = "Please Enter a numeric value between 10 and 500";
    const auto refusedPH = [&](const char* value) {
        return QStringList{"--ph", value, "--concentration", "50", "--volume", "100"};
    };
    QTest::newRow("pH 0.99") << refusedPH("0.99") << QStringList{} << 1
                             << "taloren: --ph: " + pHRange + "\n";
    QTest::newRow("pH 13.01") << refusedPH("13.01") << QStringList{} << 1
                              << "taloren: --ph: " + pHRange + "\n";
    // The range applies before the reformatting, which would show 13.0.
    QTest::newRow("pH 13.04") << refusedPH("13.04") << QStringList{} << 1
                              << "taloren: --ph: " + pHRange + "\n";
    QTest::newRow("pH 14") << refusedPH("14") << QStringList{} << 1
                           << "taloren: --ph: " + pHRange + "\n";
    QTest::newRow("pH that is no number")
        << refusedPH("seven") << QStringList{} << 1 << "taloren: --ph: " + pHRange + "\n";
    QTest::newRow("pH of blanks only")
        << refusedPH("  ") << QStringList{} << 1 << "taloren: --ph: " + pHRange + "\n";
    QTest::newRow("concentration .5")
        << QStringList{"--ph", "7", "--concentration", ".5", "--volume", "100"} << QStringList{}
        << 1 << "taloren: --concentration: " + concentrationRange + "\n";
    QTest::newRow("concentration 251")
        << QStringList{"--ph", "7", "--concentration", "251", "--volume", "100"} << QStringList{}
        << 1 << "taloren: --concentration: " + concentrationRange + "\n";
    QTest::newRow("volume 9") << QStringList{"--ph", "7", "--volume", "9", "--conc", "50"}
                              << QStringList{} << 1 << "taloren: --volume: " + volumeRange + "\n";
    QTest::newRow("volume 501") << QStringList{"--ph", "7", "--volume", "501", "--conc", "50"}
                                << QStringList{} << 1 << "taloren: --volume: " + volumeRange + "\n";
    QTest::newRow("two refused, each said")
        << QStringList{"--ph", "0", "--volume", "5000", "--concentration", "50"} << QStringList{}
        << 1 << "taloren: --ph: " + pHRange + "\ntaloren: --volume: " + volumeRange + "\n";
    // Where the locale's grouping mark made the text read otherwise than it looks, the message
    // says how it was read.
    QTest::newRow("German: \".\" groups, so 7.4 is 74")
        << refusedPH("7.4") << german << 1
        << "taloren: --ph: 7.4 reads as 74 here (decimal mark ','): " + pHRange + "\n";
    QTest::newRow("German: 1.000 ml is 1000 ml")
        << QStringList{"--ph", "6,5", "--volume", "1.000", "--conc", "50"} << german << 1
        << "taloren: --volume: 1.000 reads as 1000 here (decimal mark ','): " + volumeRange + "\n";
    QTest::newRow("German: 250.5 mM is 2505 mM")
        << QStringList{"--ph", "6,5", "--concentration", "250.5", "--volume", "100"} << german << 1
        << "taloren: --concentration: 250.5 reads as 2505 here (decimal mark ','): " +
               concentrationRange + "\n";
    QTest::newRow("\",\" groups, so 6,5 is 65")
        << refusedPH("6,5") << QStringList{} << 1
        << "taloren: --ph: 6,5 reads as 65 here (decimal mark '.'): " + pHRange + "\n";
    // A German text that reads as typed, even though the field would refuse it.
    QTest::newRow("German: 13,5 reads as typed")
        << refusedPH("13,5") << german << 1 << "taloren: --ph: " + pHRange + "\n";

    const QString holds =
        "not in the list, which holds 1 Bis-tris, 2 Citrate, 3 MES, 4 ADA, 5 ACES";
    QTest::newRow("unknown buffer name")
        << workedExample + QStringList{"--buffer", "HEPES"} << QStringList{} << 1
        << "taloren: --buffer HEPES: " + holds + "\n";
    QTest::newRow("a name only in part")
        << workedExample + QStringList{"--buffer", "Bis"} << QStringList{} << 1
        << "taloren: --buffer Bis: " + holds + "\n";
    QTest::newRow("entry beyond the list")
        << workedExample + QStringList{"--entry", "6"} << QStringList{} << 1
        << "taloren: --entry 6: " + holds + "\n";
    QTest::newRow("entry 0") << workedExample + QStringList{"--entry", "0"} << QStringList{} << 1
                             << "taloren: --entry 0: " + holds + "\n";
    QTest::newRow("entry that is no number")
        << workedExample + QStringList{"--entry", "3rd"} << QStringList{} << 1
        << "taloren: --entry 3rd: " + holds + "\n";
    QTest::newRow("a name when the list is empty")
        << QStringList{"--ph", "11.7", "--buffer", "MES", "--conc", "50", "--vol", "100"}
        << QStringList{} << 1
        << "taloren: --buffer MES: the list is empty (no suitable buffers found)\n";
    QTest::newRow("terminal controls in a name are shown, not sent")
        << workedExample + QStringList{"--buffer", "\x1b[2J"} << QStringList{} << 1
        << "taloren: --buffer \\x1b[2J: " + holds + "\n";

    const QString usage =
        "Usage: taloren --ph PH [--concentration MM] [--volume ML] [--buffer NAME | --entry N | "
        "--all]\n       [--temperature C] [--json | --csv | --pdf FILE]\n"
        "  or:  taloren --batch FILE [--all] (--csv | --json)\n"
        "  or:  taloren --list [--json | --csv]\n"
        "Try 'taloren --help' for more information.\n";
    const QString tryHelp = "Try 'taloren --help' for more information.\n";
    QTest::newRow("no pH") << QStringList{"--concentration", "50", "--volume", "100"}
                           << QStringList{} << 2 << "taloren: a recipe needs --ph\n" + usage;
    QTest::newRow("pH without its value") << QStringList{"--ph"} << QStringList{} << 2
                                          << "taloren: option '--ph' requires a value\n" + usage;
    // As getopt_long takes it, the next argument is the value, whatever it starts with.
    QTest::newRow("a value that looks like an option is the value")
        << QStringList{"--ph", "7", "--concentration", "50", "--volume", "--json"} << QStringList{}
        << 1 << "taloren: --volume: " + volumeRange + "\n";
    // An unset shell variable is a mistake, not a field left untouched.
    QTest::newRow("empty pH") << QStringList{"--ph", "", "--concentration", "50"} << QStringList{}
                              << 2
                              << "taloren: option '--ph' requires a value, not an empty one\n" +
                                     usage;
    QTest::newRow("empty volume, joined")
        << QStringList{"--ph", "7", "--volume="} << QStringList{} << 2
        << "taloren: option '--volume' requires a value, not "
           "an empty one\n" +
               usage;
    QTest::newRow("empty concentration, shortened")
        << QStringList{"--ph", "7", "--conc", ""} << QStringList{} << 2
        << "taloren: option '--concentration' requires a value, not an empty one\n" + usage;
    QTest::newRow("ambiguous option")
        << QStringList{"--ph", "7", "--v", "100"} << QStringList{} << 2
        << "taloren: option '--v' is ambiguous; possibilities: '--volume' '--version'\n" + tryHelp;
    QTest::newRow("operand after \"--\"")
        << QStringList{"--ph", "7", "--", "--volume", "100"} << QStringList{} << 2
        << "taloren: unexpected argument '--volume'\n" + tryHelp;
    QTest::newRow("the table and a recipe's pH")
        << QStringList{"--list", "--ph", "7"} << QStringList{} << 2
        << "taloren: --list and --ph cannot be used together\n" + usage;
    QTest::newRow("every entry and one")
        << QStringList{"--ph", "7", "--all", "--buffer", "MES"} << QStringList{} << 2
        << "taloren: --buffer and --all cannot be used together\n" + usage;
    QTest::newRow("CSV as a PDF") << QStringList{"--ph", "7", "--pdf", "a.pdf", "--csv"}
                                  << QStringList{} << 2
                                  << "taloren: --csv and --pdf cannot be used together\n" + usage;
}

void TestRecipeAnswer::refusesWhatTheFieldsRefuse() {
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(int, exitCode);
    QFETCH(QString, err);

    // The output option first: an option at the end that takes a value would take it.
    for (const QStringList& output : {QStringList{}, QStringList{"--json"}, QStringList{"--csv"}}) {
        const ProgramRun run = runProgram(output + arguments, environment);
        QVERIFY2(run.finished, "no answer");
        QCOMPARE(run.exitStatus, QProcess::NormalExit);
        QString expected = err;
        // With a third output the first two are named.
        if (output == QStringList{"--json"}) {
            expected.replace("--csv and --pdf", "--json and --csv");
        }
        QCOMPARE(QString::fromUtf8(run.err), expected);
        QCOMPARE(run.exitCode, exitCode);
        QCOMPARE(QString::fromUtf8(run.out), QString());
    }
}

void TestRecipeAnswer::answersAsJson_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QStringList>("inputTexts");
    QTest::addColumn<QList<double>>("inputValues");
    QTest::addColumn<QStringList>("entryTexts");
    QTest::addColumn<int>("chosen"); // 0 for none
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("recipe");
    // The figures as the JSON text holds them: mass_g, water_ml, titrant molarity and
    // finalVolume_ml, as the recipe shows them; empty for no figures.
    QTest::addColumn<QStringList>("figures");

    QTest::newRow("worked example")
        << workedExample + QStringList{"--entry", "3"} << QStringList{}
        << QStringList{"6.5", "50.00", "100"} << QList<double>{6.5, 50, 100} << listAt6_5 << 3
        << "Recipe for MES buffer:" << mesRecipe << QStringList{"0.976", "80", "1", "100"};
    QTest::newRow("German: texts in its marks, numbers with \".\"")
        << QStringList{"--ph", "6,5", "--concentration", "50", "--volume", "100", "--buffer", "mes"}
        << german << QStringList{"6,5", "50,00", "100"} << QList<double>{6.5, 50, 100}
        << withComma(listAt6_5) << 3 << "Recipe for MES buffer:"
        << recipeLines("MES", "6.21", "100 ml of 50 mM", "0,9760", "80", "1", "6.5", "100")
        << QStringList{"0.976", "80", "1", "100"};
    // The float mass is 0.078624003, the water 10.4 ml; 20 mM takes the weaker NaOH.
    QTest::newRow("four decimals, whole millilitres, 0.1 M")
        << QStringList{"--ph", "7", "--concentration", "20", "--volume", "13", "--entry", "3"}
        << QStringList{} << QStringList{"7.0", "20.00", "13"} << QList<double>{7, 20, 13} << listAt7
        << 3 << "Recipe for PIPES buffer:"
        << recipeLines("PIPES", "7.1", "13 ml of 20 mM", "0.0786", "10", "0.1", "7", "13")
        << QStringList{"0.0786", "10", "0.1", "13"};
    QTest::newRow("no suitable buffer")
        << QStringList{"--ph", "12.9", "--concentration", "50", "--volume", "100"} << QStringList{}
        << QStringList{"12.9", "50.00", "100"} << QList<double>{12.9, 50, 100} << QStringList{} << 0
        << "Recipe" << QStringList{} << QStringList{};
    // Without a volume the list alone, none of a recipe's members (chosen -1), and a note.
    QTest::newRow("no volume: the list alone")
        << QStringList{"--ph", "7", "--concentration", "25"} << QStringList{}
        << QStringList{"7.0", "25.00", ""} << QList<double>{7, 25, 0} << listAt7 << -1 << ""
        << QStringList{} << QStringList{};
}

void TestRecipeAnswer::answersAsJson() {
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(QStringList, inputTexts);
    QFETCH(QList<double>, inputValues);
    QFETCH(QStringList, entryTexts);
    QFETCH(int, chosen);
    QFETCH(QString, caption);
    QFETCH(QStringList, recipe);
    QFETCH(QStringList, figures);

    BufferData::loadBufferTable();
    const ProgramRun run = runProgram(arguments + QStringList{"--json"}, environment);
    if (chosen < 0) {
        QCOMPARE(QString::fromUtf8(run.err),
                 "taloren: the list alone: a recipe needs --concentration and --volume\n");
        QCOMPARE(run.exitCode, 0);
    } else {
        QVERIFY2(answerFault(run).isEmpty(), qPrintable(answerFault(run)));
    }
    const QJsonObject answer = jsonAnswer(run.out).object();

    // The program and its version, as --version names them.
    QCOMPARE(QString::fromUtf8(runProgram({"--version"}).out),
             answer.value("program").toString() + " " + answer.value("version").toString() + "\n");

    const QJsonObject inputs = answer.value("inputs").toObject();
    QCOMPARE(inputs.keys(), (QStringList{"concentration_mM", "pH", "volume_ml"}));
    QStringList texts;
    QList<double> values;
    for (const char* name : {"pH", "concentration_mM", "volume_ml"}) {
        texts << inputs.value(name).toObject().value("text").toString("(missing)");
        values << inputs.value(name).toObject().value("value").toDouble(-1);
    }
    QCOMPARE(texts, inputTexts);
    QCOMPARE(values, inputValues);

    const QJsonArray entries = answer.value("entries").toArray();
    QVERIFY(answer.value("entries").isArray());
    QStringList readTexts;
    double lastDistance = 0;
    for (int i = 0; i < entries.size(); ++i) {
        const QJsonObject entry = entries.at(i).toObject();
        QCOMPARE(entry.value("position").toInt(), i + 1);
        readTexts << entry.value("text").toString();
        // The text is the name and the pKa the number shows, in the locale's marks.
        const QString pKa = QString::number(entry.value("pKa").toDouble(), 'f', 2);
        const QString mark = environment == german ? "," : ".";
        QCOMPARE(entry.value("text").toString(),
                 entry.value("name").toString() + ", pKa " + QString(pKa).replace(".", mark));
        // Closest first, by the distance to the pH the field reads, as a reader works it out
        // from the pH and the pKa shown: in hundredths, and written so (0.09, not 0.090000056).
        const double distance = entry.value("distance").toDouble(-1);
        QCOMPARE(
            QString::number(distance, 'g', QLocale::FloatingPointShortest),
            QString::number(
                std::abs(std::round(inputValues[0] * 100) - std::round(pKa.toDouble() * 100)) / 100,
                'g', QLocale::FloatingPointShortest));
        QVERIFY2(distance >= lastDistance, qPrintable(entry.value("name").toString()));
        lastDistance = distance;
        // The record joins the entry to its row of --list.
        const int record = entry.value("record").toInt();
        QVERIFY(record >= 1 && record <= 34);
        QCOMPARE(static_cast<float>(entry.value("pKa").toDouble()),
                 BufferData::buffers[record].pKa);
        QCOMPARE(entry.value("name").toString(),
                 QString::fromStdString(BufferData::buffers[record].name));
    }
    QCOMPARE(readTexts, entryTexts);

    if (chosen < 0) {
        for (const char* member : {"buffer", "figures", "caption", "recipe"}) {
            QVERIFY2(!answer.contains(member), member);
        }
        return;
    }
    if (chosen == 0) {
        QVERIFY(answer.value("buffer").isNull());
    } else {
        const QJsonObject buffer = answer.value("buffer").toObject();
        QCOMPARE(buffer.value("position").toInt(), chosen);
        QCOMPARE(buffer.value("name").toString(),
                 entries.at(chosen - 1).toObject().value("name").toString());
        QCOMPARE(buffer.value("pKa"), entries.at(chosen - 1).toObject().value("pKa"));
        QCOMPARE(buffer.value("record"), entries.at(chosen - 1).toObject().value("record"));
    }
    if (figures.isEmpty()) {
        QVERIFY(answer.value("figures").isNull());
    } else {
        const QJsonObject read = answer.value("figures").toObject();
        QCOMPARE(read.keys(), (QStringList{"finalVolume_ml", "mass_g", "titrant", "water_ml"}));
        const QJsonObject titrant = read.value("titrant").toObject();
        QCOMPARE(titrant.value("reagent").toString(), "NaOH");
        QCOMPARE(read.value("mass_g").toDouble(), figures[0].toDouble());
        QCOMPARE(read.value("water_ml").toDouble(), figures[1].toDouble());
        QCOMPARE(titrant.keys(), (QStringList{"molarity_M", "reagent"}));
        QCOMPARE(titrant.value("molarity_M").toDouble(), figures[2].toDouble());
        QCOMPARE(read.value("finalVolume_ml").toDouble(), figures[3].toDouble());
        // Written as shown: no digit of the float beyond the recipe's four decimals.
        QVERIFY2(run.out.contains("\"mass_g\": " + figures[0].toLatin1() + ",\n"),
                 run.out.constData());
    }
    QCOMPARE(answer.value("caption").toString(), caption);
    QCOMPARE(linesOf(answer.value("recipe")), recipe);
}

void TestRecipeAnswer::answersAsCsv_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QStringList>("row"); // empty for a header alone

    const QStringList mes{"6.5",       "50",     "100", "3",   "MES", "6.21", "195.2",
                          "free acid", "0.9760", "80",  "100", "12",  "NaOH", "1"};
    QTest::newRow("worked example")
        << workedExample + QStringList{"--entry", "3"} << QStringList{} << mes;
    // The inputs as the fields read them, with "." in every locale, as every other number.
    QTest::newRow("German") << QStringList{"--ph",     "6,5", "--concentration", "50",
                                           "--volume", "100", "--buffer",        "MES"}
                            << german << mes;
    QTest::newRow("four decimals, whole millilitres")
        << QStringList{"--ph", "7.0", "--concentration", "20", "--volume", "13", "--entry", "3"}
        << QStringList{} << QStringList{"7",         "20",     "13", "3",  "PIPES", "7.1",  "302.4",
                                        "free acid", "0.0786", "10", "13", "16",    "NaOH", "0.1"};
    QTest::newRow("a salt, a concentration with decimals")
        << QStringList{"--ph", "7", "--concentration", "25.5", "--volume", "11", "--entry", "4"}
        << QStringList{} << QStringList{"7",       "25.5",   "11", "4",  "Phosphate", "7.2",  "120",
                                        "NaH2PO4", "0.0337", "9",  "11", "20",        "NaOH", "1"};
    QTest::newRow("no suitable buffer: no row")
        << QStringList{"--ph", "11.7", "--concentration", "50", "--volume", "100"} << QStringList{}
        << QStringList{};
}

void TestRecipeAnswer::answersAsCsv() {
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(QStringList, row);

    const ProgramRun run = runProgram(arguments + QStringList{"--csv"}, environment);
    QVERIFY2(answerFault(run).isEmpty(), qPrintable(answerFault(run)));
    const QList<QStringList> records = csvRecords(run.out);
    QCOMPARE(records.value(0), recipeCsvHeader);
    QCOMPARE(records.size(), row.isEmpty() ? 1 : 2);
    if (row.isEmpty()) {
        return;
    }
    QCOMPARE(records.at(1), row);
    // The mass and the water are those of the recipe the text answer shows.
    if (!row[8].isEmpty()) {
        const QStringList text =
            QString::fromUtf8(runProgram(arguments, environment).out).split('\n');
        const QString dissolve = text.filter(QRegularExpression("^Dissolve ")).value(0);
        QCOMPARE(massAndWater(dissolve), (QStringList{row[8], row[9]}));
    }
}

void TestRecipeAnswer::everyEntryAnswersAsEachAlone_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<int>("entries");

    QTest::newRow("pH 7, 20 mM, 13 ml")
        << QStringList{"--ph", "7", "--conc", "20", "--vol", "13"} << QStringList{} << 6;
    QTest::newRow("German") << QStringList{"--ph", "6,5",      "--concentration",
                                           "50",   "--volume", "100"}
                            << german << 5;
    QTest::newRow("no suitable buffer: no recipe")
        << QStringList{"--ph", "11.7", "--concentration", "50", "--volume", "100"} << QStringList{}
        << 0;
}

// --all gives each entry's recipe as --entry N gives it alone, in the list's order.
void TestRecipeAnswer::everyEntryAnswersAsEachAlone() {
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(int, entries);

    const ProgramRun json = runProgram(arguments + QStringList{"--all", "--json"}, environment);
    const ProgramRun csv = runProgram(arguments + QStringList{"--all", "--csv"}, environment);
    for (const ProgramRun* run : {&json, &csv}) {
        QVERIFY2(answerFault(*run).isEmpty(), qPrintable(answerFault(*run)));
    }
    const QJsonObject all = jsonAnswer(json.out).object();
    const QJsonArray recipes = all.value("recipes").toArray();
    QVERIFY(all.value("recipes").isArray());
    QCOMPARE(all.value("entries").toArray().size(), entries);
    QCOMPARE(recipes.size(), entries);
    for (const char* alone : {"buffer", "figures", "caption", "recipe"}) {
        QVERIFY2(!all.contains(alone), alone);
    }
    const QList<QStringList> rows = csvRecords(csv.out);
    QCOMPARE(rows.value(0), recipeCsvHeader);
    QCOMPARE(rows.size(), entries + 1);

    for (int position = 1; position <= entries; ++position) {
        const QStringList entry{"--entry", QString::number(position)};
        QJsonObject one =
            jsonAnswer(runProgram(arguments + entry + QStringList{"--json"}, environment).out)
                .object();
        const QJsonObject recipe = recipes.at(position - 1).toObject();
        QCOMPARE(recipe.value("buffer").toObject().value("name"),
                 all.value("entries").toArray().at(position - 1).toObject().value("name"));
        for (const char* key : {"buffer", "figures", "caption", "recipe"}) {
            QCOMPARE(recipe.value(key), one.value(key));
        }
        for (const char* key : {"inputs", "entries", "version"}) {
            QCOMPARE(all.value(key), one.value(key));
        }
        const QList<QStringList> alone =
            csvRecords(runProgram(arguments + entry + QStringList{"--csv"}, environment).out);
        QCOMPARE(rows.value(position), alone.value(1));
    }
}

void TestRecipeAnswer::listsTheTable_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QStringList>("environment");

    for (const char* format : {"text", "json", "csv"}) {
        QTest::addRow("%s", format) << format << QStringList{};
        QTest::addRow("%s, German", format) << format << german;
    }
}

// Every record of the table, in table order, as the table itself holds it.
void TestRecipeAnswer::listsTheTable() {
    QFETCH(QString, format);
    QFETCH(QStringList, environment);

    QStringList arguments{"--list"};
    if (format != "text") {
        arguments << "--" + format;
    }
    const ProgramRun run = runProgram(arguments, environment);
    QVERIFY2(answerFault(run).isEmpty(), qPrintable(answerFault(run)));

    BufferData::loadBufferTable();
    QCOMPARE(BufferData::bufferCount, 34);
    const NumberText::NumberFormat marks =
        environment == german ? NumberText::NumberFormat{",", "."} : NumberText::NumberFormat{};
    // A float's shortest text, which the list shows and JSON and CSV keep.
    const auto shortest = [](float value) {
        char text[32];
        const auto written = std::to_chars(text, text + sizeof text, value);
        return QString::fromLatin1(text, written.ptr - text);
    };
    const auto qText = [](const std::string& text) { return QString::fromStdString(text); };

    if (format == "text") {
        const QStringList lines = QString::fromUtf8(run.out).split('\n');
        QCOMPARE(lines.size(), 35); // and the line break after the last
        QCOMPARE(lines.last(), QString());
        static const QRegularExpression record(
            R"(^ ?(\d+)  (\S+) +pKa +(\S+) +(\S+) g/mol  (\S.*\S)$)");
        for (int slot = 1; slot <= 34; ++slot) {
            const BufferData::BufferRecord& expected = BufferData::buffers[slot];
            const QRegularExpressionMatch match = record.match(lines[slot - 1]);
            QVERIFY2(match.hasMatch(), qPrintable(lines[slot - 1]));
            QCOMPARE(match.capturedTexts().mid(1),
                     (QStringList{QString::number(slot), qText(expected.name),
                                  qText(NumberText::formatText(expected.pKa, "0.00", marks)),
                                  qText(NumberText::formatText(expected.molarMass, "0.00", marks)),
                                  qText(expected.reagent)}));
            // The columns line up.
            QCOMPARE(lines[slot - 1].indexOf("pKa"), lines[0].indexOf("pKa"));
            QCOMPARE(lines[slot - 1].indexOf(" g/mol"), lines[0].indexOf(" g/mol"));
        }
    } else if (format == "json") {
        const QJsonObject answer = jsonAnswer(run.out).object();
        QCOMPARE(answer.keys(), (QStringList{"buffers", "program", "version"}));
        const QJsonArray records = answer.value("buffers").toArray();
        QCOMPARE(records.size(), 34);
        for (int slot = 1; slot <= 34; ++slot) {
            const BufferData::BufferRecord& expected = BufferData::buffers[slot];
            const QJsonObject read = records.at(slot - 1).toObject();
            QCOMPARE(read.keys(), (QStringList{"molarMass_g_per_mol", "name", "pKa", "position",
                                               "reagent", "record"}));
            QCOMPARE(read.value("position").toInt(), slot);
            QCOMPARE(read.value("record").toInt(), slot);
            QCOMPARE(read.value("name").toString(), qText(expected.name));
            QCOMPARE(read.value("reagent").toString(), qText(expected.reagent));
            // The double written is the float's shortest text, which reads back as the float.
            for (const auto& [key, value] :
                 {std::pair{"pKa", expected.pKa},
                  std::pair{"molarMass_g_per_mol", expected.molarMass}}) {
                const double number = read.value(key).toDouble();
                QCOMPARE(QString::number(number, 'g', QLocale::FloatingPointShortest),
                         shortest(value));
                QCOMPARE(static_cast<float>(number), value);
            }
        }
    } else {
        const QList<QStringList> records = csvRecords(run.out);
        QCOMPARE(records.size(), 35);
        QCOMPARE(records[0], (QStringList{"position", "name", "pKa", "molarMass_g_per_mol",
                                          "reagent", "record"}));
        for (int slot = 1; slot <= 34; ++slot) {
            const BufferData::BufferRecord& expected = BufferData::buffers[slot];
            QCOMPARE(records[slot],
                     (QStringList{QString::number(slot), qText(expected.name),
                                  shortest(expected.pKa), shortest(expected.molarMass),
                                  qText(expected.reagent), QString::number(slot)}));
        }
    }
}

void TestRecipeAnswer::needsNoDisplayNorGuiToolkit_data() {
    QTest::addColumn<QStringList>("environment");

    // The runs take every display out of the environment to begin with.
    QTest::newRow("no display set at all") << QStringList{};
    QTest::newRow("a display that does not answer") << QStringList{"DISPLAY=:4711"};
    // A GUI started on a platform that does not exist would say so and abort.
    QTest::newRow("a platform that does not exist")
        << QStringList{"QT_QPA_PLATFORM=nosuchplatform", "QT_DEBUG_PLUGINS=1"};
}

void TestRecipeAnswer::needsNoDisplayNorGuiToolkit() {
    QFETCH(QStringList, environment);

    const QString mes = textAnswer(listAt6_5, "Recipe for MES buffer:", mesRecipe);
    for (const QStringList& output : {QStringList{}, QStringList{"--json"}, QStringList{"--csv"}}) {
        const ProgramRun run =
            runProgram(workedExample + QStringList{"--entry", "3"} + output, environment);
        QVERIFY2(run.finished, "no answer");
        QCOMPARE(run.exitStatus, QProcess::NormalExit);
        QCOMPARE(QString::fromUtf8(run.err), QString());
        QCOMPARE(run.exitCode, 0);
        if (output.isEmpty()) {
            QCOMPARE(QString::fromUtf8(run.out), mes);
        } else if (output == QStringList{"--json"}) {
            QVERIFY(QJsonDocument::fromJson(run.out).isObject());
        } else {
            QCOMPARE(csvRecords(run.out).size(), 2);
        }
    }
    for (const QStringList& output : {QStringList{}, QStringList{"--json"}}) {
        const ProgramRun run = runProgram(QStringList{"--list"} + output, environment);
        QCOMPARE(QString::fromUtf8(run.err), QString());
        QCOMPARE(run.exitCode, 0);
        if (output.isEmpty()) {
            QCOMPARE(run.out.count('\n'), 34);
        } else {
            QCOMPARE(jsonAnswer(run.out).object().value("buffers").toArray().size(), 34);
        }
    }
    // The page needs fonts: it brings its own platform, whatever the environment says.
    QTemporaryDir folder;
    const QString pdf = folder.filePath("page.pdf");
    const ProgramRun run =
        runProgram(workedExample + QStringList{"--entry", "3", "--pdf", pdf}, environment);
    QVERIFY2(run.finished, "no answer");
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(pdfTextLines(pdf).value(0), "MES buffer recipe");
}

// The program alone, without the module that holds the window and the PDF (app/start/gui_module.h):
// text, JSON and CSV are answered all the same, and what needs the module says it is missing.
void TestRecipeAnswer::textJsonAndCsvNeedNotEvenTheGuiModule() {
    QTemporaryDir folder;
    const QString alone = folder.filePath("taloren");
    QVERIFY(QFile::copy(TALOREN_PROGRAM, alone));

    const ProgramRun text =
        runProgram(workedExample + QStringList{"--entry", "3"}, {}, QString(), alone);
    QCOMPARE(QString::fromUtf8(text.err), QString());
    QCOMPARE(text.exitCode, 0);
    QCOMPARE(QString::fromUtf8(text.out),
             textAnswer(listAt6_5, "Recipe for MES buffer:", mesRecipe));
    const ProgramRun json = runProgram(workedExample + QStringList{"--json"}, {}, QString(), alone);
    QCOMPARE(json.exitCode, 0);
    QVERIFY(QJsonDocument::fromJson(json.out).isObject());
    const ProgramRun csv =
        runProgram(workedExample + QStringList{"--all", "--csv"}, {}, QString(), alone);
    QCOMPARE(csv.exitCode, 0);
    QCOMPARE(csvRecords(csv.out).size(), 6);
    const ProgramRun table = runProgram({"--list", "--csv"}, {}, QString(), alone);
    QCOMPARE(table.exitCode, 0);
    QCOMPARE(csvRecords(table.out).size(), 35);

    // Each names what it could not do: --pdf asks for no window.
    const struct {
        QStringList arguments;
        QByteArray failure;
    } needingTheModule[] = {{{"-platform", "offscreen"}, "cannot load the window"},
                            {workedExample + QStringList{"--pdf", folder.filePath("page.pdf")},
                             "cannot write the PDF"}};
    for (const auto& [arguments, failure] : needingTheModule) {
        const ProgramRun run = runProgram(arguments, {}, QString(), alone);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.startsWith("taloren: " + failure +
                                    ": taloren-gui.so is neither beside the program nor in "),
                 run.err.constData());
    }
    QVERIFY(!QFile::exists(folder.filePath("page.pdf")));
}

void TestRecipeAnswer::writesThePrintedPageAsPdf_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QStringList>("page");

    const QString footer = "Taloren Morvane - (C) 2026 Taloren Morvane contributors";
    const QStringList mesPage{"MES buffer recipe",
                              "To obtain 100 ml of 50 mM MES buffer (pKa 6.21)",
                              "Dissolve 0.9760 g free acid in about 80 ml of pure water",
                              "Titrate with 1 M NaOH to pH 6.5 at 25\u00B0C",
                              "Make up volume to 100 ml",
                              "ATTENTION",
                              "Be aware that the pH will change with temparature,",
                              "buffer additives,...",
                              footer};
    QTest::newRow("worked example")
        << workedExample + QStringList{"--entry", "3"} << QStringList{} << mesPage;
    // The page prints the pH as a number, so in the locale's mark, unlike the screen.
    QStringList germanPage = mesPage;
    germanPage[2] = "Dissolve 0,9760 g free acid in about 80 ml of pure water";
    germanPage[3] = "Titrate with 1 M NaOH to pH 6,5 at 25\u00B0C";
    QTest::newRow("German") << QStringList{"--ph",     "6,5", "--concentration", "50",
                                           "--volume", "100", "--buffer",        "MES"}
                            << german << germanPage;
}

void TestRecipeAnswer::writesThePrintedPageAsPdf() {
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(QStringList, page);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // An old file of that name is replaced by the complete new one.
    const QString pdf = folder.filePath("recipe.pdf");
    QFile old(pdf);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("an older recipe");
    old.close();

    const ProgramRun run = runProgram(arguments + QStringList{"--pdf", pdf}, environment);
    QVERIFY2(answerFault(run).isEmpty(), qPrintable(answerFault(run)));
    QCOMPARE(run.out, QByteArray()); // the file, and nothing else
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"recipe.pdf"});
    QProcess info;
    info.start(QStandardPaths::findExecutable("pdfinfo"), {pdf});
    info.waitForFinished(30000);
    QVERIFY(QString::fromUtf8(info.readAllStandardOutput())
                .contains(QRegularExpression("Pages:\\s+1\\n")));
    QCOMPARE(pdfTextLines(pdf), page);
}

void TestRecipeAnswer::pdfThatCannotBeWrittenLeavesNothingBehind_data() {
    QTest::addColumn<QString>("place"); // how the folder is made unwritable
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("cause"); // what follows "--pdf FILE: " on stderr

    const QStringList values = workedExample + QStringList{"--entry", "3"};
    QTest::newRow("folder that is a regular file") << "file" << values << "cannot write the file: ";
    QTest::newRow("folder that does not exist") << "missing" << values << "cannot write the file: ";
    // A writable page in an immutable folder is written in place; an immutable one is not.
    QTest::newRow("immutable folder holding an immutable older page")
        << "immutable" << values << "cannot write the file: operation not permitted";
    QTest::newRow("nothing to print: no suitable buffer")
        << "writable" << QStringList{"--ph", "11.7", "--concentration", "50", "--volume", "100"}
        << "nothing to print: (no suitable buffers found)";
}

// The tests run as root, for whom permission bits stop no write: the folders here are
// unwritable for everyone.
void TestRecipeAnswer::pdfThatCannotBeWrittenLeavesNothingBehind() {
    QFETCH(QString, place);
    QFETCH(QStringList, values);
    QFETCH(QString, cause);

    // In the build tree, whose file system takes the immutable flag where /tmp may not.
    QTemporaryDir top(QDir::current().filePath("pdf-XXXXXX"));
    QVERIFY(top.isValid());
    QString folder = top.filePath("out");
    bool immutable = false;
    if (place == "file") {
        QFile file(folder);
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else if (place != "missing") {
        QVERIFY(QDir().mkdir(folder));
    }
    const QString pdf = folder + "/recipe.pdf";
    if (place == "immutable") {
        QFile old(pdf);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("an older recipe");
        old.close();
        immutable = QProcess::execute("chattr", {"+i", pdf, folder}) == 0;
        if (!immutable) {
            QSKIP("this file system takes no immutable flag (chattr +i)");
        }
    }

    const ProgramRun run = runProgram(values + QStringList{"--pdf", pdf});
    if (immutable) {
        QProcess::execute("chattr", {"-i", pdf, folder});
    }
    QVERIFY2(run.finished, "no answer");
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, QByteArray());
    const QString err = QString::fromUtf8(run.err);
    QVERIFY2(err.startsWith("taloren: --pdf " + pdf + ": " + cause) && err.endsWith('\n') &&
                 err.count('\n') == 1,
             qPrintable(err));

    // Nothing new anywhere, and an older page untouched.
    const QStringList expected = place == "missing" ? QStringList{} : QStringList{"out"};
    QCOMPARE(QDir(top.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             expected);
    if (place == "immutable") {
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"recipe.pdf"});
        QFile old(pdf);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("an older recipe"));
    } else if (place == "writable") {
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{});
    }
}

void TestRecipeAnswer::answerThatCannotBeWrittenIsAnError() {
    if (!QFile::exists("/dev/full")) {
        QSKIP("no /dev/full");
    }
    const ProgramRun run = runProgram(workedExample + QStringList{"--json"}, {}, "/dev/full");
    QVERIFY2(run.finished, "no answer");
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(QString::fromUtf8(run.err),
             QString("taloren: cannot write the answer: No space left on device\n"));
}

void TestRecipeAnswer::pdfOfTheSameRecipeIsTheSameFile_data() {
    QTest::addColumn<QString>("epoch");
    QTest::addColumn<QString>("creationDate"); // as pdfinfo shows it

    QTest::newRow("2023") << "1700000000"
                          << "Tue Nov 14 22:13:20 2023 UTC";
    QTest::newRow("the start of 1970") << "0"
                                       << "Thu Jan  1 00:00:00 1970 UTC";
}

// With SOURCE_DATE_EPOCH the page is the same file byte for byte, whenever and in whatever
// time zone it is made, and dated then; its Creator names the program and its version.
void TestRecipeAnswer::pdfOfTheSameRecipeIsTheSameFile() {
    QFETCH(QString, epoch);
    QFETCH(QString, creationDate);

    QTemporaryDir folder;
    const QStringList question = workedExample + QStringList{"--entry", "3", "--pdf"};
    const QStringList pdfs{folder.filePath("first.pdf"), folder.filePath("second.pdf"),
                           folder.filePath("third.pdf")};
    const QStringList zones{"TZ=UTC", "TZ=Asia/Kolkata", "TZ=America/St_Johns"};
    for (int i = 0; i < pdfs.size(); ++i) {
        if (i > 0) {
            QTest::qSleep(1100); // the current time moves on by a second at least
        }
        const ProgramRun run =
            runProgram(question + QStringList{pdfs[i]}, {"SOURCE_DATE_EPOCH=" + epoch, zones[i]});
        QVERIFY2(answerFault(run).isEmpty(), qPrintable(answerFault(run)));
    }
    for (const QString& other : pdfs.mid(1)) {
        QCOMPARE(QProcess::execute("cmp", {pdfs[0], other}), 0);
    }

    QProcess info;
    info.start("pdfinfo", {pdfs[0]});
    QVERIFY(info.waitForFinished());
    const QString read = QString::fromUtf8(info.readAllStandardOutput());
    const QString version = QString::fromUtf8(runProgram({"--version"}).out).trimmed();
    QVERIFY2(
        read.contains(QRegularExpression("^Creator: +" + QRegularExpression::escape(version) + "$",
                                         QRegularExpression::MultilineOption)),
        qPrintable(read));
    QVERIFY2(read.contains(QRegularExpression("^CreationDate: +" +
                                                  QRegularExpression::escape(creationDate) + "$",
                                              QRegularExpression::MultilineOption)),
             qPrintable(read));

    // A date that is no number of seconds makes no page.
    const ProgramRun wrong = runProgram(question + QStringList{folder.filePath("wrong.pdf")},
                                        {"SOURCE_DATE_EPOCH=yesterday"});
    QCOMPARE(wrong.exitCode, 1);
    QCOMPARE(QString::fromUtf8(wrong.err),
             "taloren: SOURCE_DATE_EPOCH: 'yesterday' is no number of seconds since 1970 up to "
             "253402300799\n");
    QVERIFY(!QFile::exists(folder.filePath("wrong.pdf")));
}

QTEST_GUILESS_MAIN(TestRecipeAnswer)

#include "tst_recipe_answer.moc"
