// The built program answers a recipe asked for on the command line as the window would show it
// after the values were typed and each field left with Tab: as text, as JSON and as the printed
// page in PDF; refuses what the fields refuse; and needs no display and no GUI for text and JSON.
#include "tests/support/pdf_text.h"
#include "tests/support/program_run.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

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
    void needsNoDisplayNorGuiToolkit_data();
    void needsNoDisplayNorGuiToolkit();
    void textAndJsonNeedNotEvenTheGuiModule();
    void writesThePrintedPageAsPdf_data();
    void writesThePrintedPageAsPdf();
    void pdfThatCannotBeWrittenLeavesNothingBehind_data();
    void pdfThatCannotBeWrittenLeavesNothingBehind();
    void answerThatCannotBeWrittenIsAnError();
};

void TestRecipeAnswer::answersAsTheWindowShows_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QString>("out");

    const QString mes = textAnswer(listAt6_5, "Recipe for MES buffer:", mesRecipe);
    QTest::newRow("worked example, third entry")
        << workedExample + QStringList{"--entry", "3"} << QStringList{} << mes;
    QTest::newRow("worked example, by name in any case")
        << workedExample + QStringList{"--buffer", "mES"} << QStringList{} << mes;
    QTest::newRow("first entry, as after the list rebuild")
        << workedExample << QStringList{}
        << textAnswer(listAt6_5, "Recipe for Bis-tris buffer:",
                      recipeLines("Bis-tris", "6.46", "100 ml of 50 mM", "1.0460", "80", "1", "6.5",
                                  "100"));
    // The field reformats 7 to 7.0 and 7.04 to 7.0, and the search takes the reformatted text.
    QTest::newRow("pH 7 without the other two: the list and the neutral recipe")
        << QStringList{"--ph", "7"} << QStringList{} << textAnswer(listAt7, "Recipe", {});
    QTest::newRow("pH 7.04 searches 7.0") << QStringList{"--ph", "7.04", "--volume", "100"}
                                          << QStringList{} << textAnswer(listAt7, "Recipe", {});
    QTest::newRow("concentration 20 and volume 13")
        << QStringList{"--ph", "7", "--concentration", "20", "--volume", "13", "--buffer", "pipes"}
        << QStringList{}
        << textAnswer(
               listAt7, "Recipe for PIPES buffer:",
               recipeLines("PIPES", "7.1", "13 ml of 20 mM", "0.0786", "10", "0.1", "7", "13"));
    QTest::newRow("no suitable buffer")
        << QStringList{"--ph", "11.7", "--concentration", "50", "--volume", "100"} << QStringList{}
        << textAnswer({}, "Recipe", {});
    QTest::newRow("empty pH, as an empty field") << QStringList{"--ph", "", "--concentration", "50"}
                                                 << QStringList{} << textAnswer({}, "Recipe", {});

    // The locale's marks in the list and the mass and water; "." in the running text.
    const QString germanMes = textAnswer(
        withComma(listAt6_5), "Recipe for MES buffer:",
        recipeLines("MES", "6.21", "100 ml of 50 mM", "0,9760", "80", "1", "6.5", "100"));
    QTest::newRow("German: LANG") << QStringList{"--ph",     "6,5", "--concentration", "50",
                                                 "--volume", "100", "--entry",         "3"}
                                  << german << germanMes;
    QTest::newRow("German: LC_NUMERIC over LANG")
        << QStringList{"--ph", "6,5", "--concentration", "50", "--volume", "100", "--entry", "3"}
        << QStringList{"LANG=C.UTF-8", "LC_NUMERIC=de_DE.UTF-8"} << germanMes;
    QTest::newRow("German: LC_ALL over LC_NUMERIC")
        << workedExample + QStringList{"--entry", "3"}
        << QStringList{"LC_ALL=C.UTF-8", "LC_NUMERIC=de_DE.UTF-8"}
        << textAnswer(listAt6_5, "Recipe for MES buffer:", mesRecipe);
    // "." groups digits in German: 2.5 is 25.
    QTest::newRow("German: a grouping mark")
        << QStringList{"--ph",     "6,5", "--concentration", "2.5",
                       "--volume", "100", "--buffer",        "MES"}
        << german
        << textAnswer(
               withComma(listAt6_5), "Recipe for MES buffer:",
               recipeLines("MES", "6.21", "100 ml of 25 mM", "0,4880", "80", "1", "6.5", "100"));
}

void TestRecipeAnswer::answersAsTheWindowShows() {
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(QString, out);

    const ProgramRun run = runProgram(arguments, environment);
    QVERIFY2(run.finished, "no answer");
    QCOMPARE(run.exitStatus, QProcess::NormalExit);
    QCOMPARE(QString::fromUtf8(run.err), QString());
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
        << QStringList{"--ph", "7", "--concentration", ".5"} << QStringList{} << 1
        << "taloren: --concentration: " + concentrationRange + "\n";
    QTest::newRow("concentration 251")
        << QStringList{"--ph", "7", "--concentration", "251"} << QStringList{} << 1
        << "taloren: --concentration: " + concentrationRange + "\n";
    QTest::newRow("volume 9") << QStringList{"--ph", "7", "--volume", "9"} << QStringList{} << 1
                              << "taloren: --volume: " + volumeRange + "\n";
    QTest::newRow("volume 501") << QStringList{"--ph", "7", "--volume", "501"} << QStringList{} << 1
                                << "taloren: --volume: " + volumeRange + "\n";
    QTest::newRow("two refused, each said")
        << QStringList{"--ph", "0", "--volume", "5000", "--concentration", "50"} << QStringList{}
        << 1 << "taloren: --ph: " + pHRange + "\ntaloren: --volume: " + volumeRange + "\n";
    QTest::newRow("German: \".\" groups, so 6.5 is 65")
        << refusedPH("6.5") << german << 1 << "taloren: --ph: " + pHRange + "\n";
    QTest::newRow("German: 1.000 ml is 1000 ml")
        << QStringList{"--ph", "6,5", "--volume", "1.000"} << german << 1
        << "taloren: --volume: " + volumeRange + "\n";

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
        << QStringList{"--ph", "11.7", "--buffer", "MES"} << QStringList{} << 1
        << "taloren: --buffer MES: the list is empty (no suitable buffers found)\n";
    QTest::newRow("terminal controls in a name are shown, not sent")
        << workedExample + QStringList{"--buffer", "\x1b[2J"} << QStringList{} << 1
        << "taloren: --buffer \\x1b[2J: " + holds + "\n";

    const QString usage = "Usage: taloren --ph PH [--concentration MM] [--volume ML] [--buffer "
                          "NAME | --entry N]\n       [--json | --pdf FILE]\nTry 'taloren --help' "
                          "for more information.\n";
    QTest::newRow("no pH") << QStringList{"--concentration", "50", "--volume", "100"}
                           << QStringList{} << 2 << "taloren: a recipe needs --ph\n" + usage;
    QTest::newRow("pH without its value") << QStringList{"--ph"} << QStringList{} << 2
                                          << "taloren: option '--ph' requires a value\n" + usage;
    QTest::newRow("volume without its value")
        << QStringList{"--ph", "7", "--volume", "--json"} << QStringList{} << 2
        << "taloren: option '--volume' requires a value\n" + usage;
}

void TestRecipeAnswer::refusesWhatTheFieldsRefuse() {
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(int, exitCode);
    QFETCH(QString, err);

    for (const QStringList& output : {QStringList{}, QStringList{"--json"}}) {
        const ProgramRun run = runProgram(arguments + output, environment);
        QVERIFY2(run.finished, "no answer");
        QCOMPARE(run.exitStatus, QProcess::NormalExit);
        QCOMPARE(QString::fromUtf8(run.err), err);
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

    QTest::newRow("worked example")
        << workedExample + QStringList{"--entry", "3"} << QStringList{}
        << QStringList{"6.5", "50.00", "100"} << QList<double>{6.5, 50, 100} << listAt6_5 << 3
        << "Recipe for MES buffer:" << mesRecipe;
    QTest::newRow("German: texts in its marks, numbers with \".\"")
        << QStringList{"--ph", "6,5", "--concentration", "50", "--volume", "100", "--buffer", "mes"}
        << german << QStringList{"6,5", "50,00", "100"} << QList<double>{6.5, 50, 100}
        << withComma(listAt6_5) << 3 << "Recipe for MES buffer:"
        << recipeLines("MES", "6.21", "100 ml of 50 mM", "0,9760", "80", "1", "6.5", "100");
    QTest::newRow("no suitable buffer")
        << QStringList{"--ph", "12.9", "--concentration", "50", "--volume", "100"} << QStringList{}
        << QStringList{"12.9", "50.00", "100"} << QList<double>{12.9, 50, 100} << QStringList{} << 0
        << "Recipe" << QStringList{};
    QTest::newRow("no volume: the first entry, the neutral recipe")
        << QStringList{"--ph", "7", "--concentration", "25"} << QStringList{}
        << QStringList{"7.0", "25.00", ""} << QList<double>{7, 25, 0} << listAt7 << 1 << "Recipe"
        << QStringList{};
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

    const ProgramRun run = runProgram(arguments + QStringList{"--json"}, environment);
    QVERIFY2(run.finished, "no answer");
    QCOMPARE(QString::fromUtf8(run.err), QString());
    QCOMPARE(run.exitCode, 0);
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(run.out, &error);
    QVERIFY2(error.error == QJsonParseError::NoError && document.isObject(),
             qPrintable(error.errorString() + "\n" + QString::fromUtf8(run.out)));
    const QJsonObject answer = document.object();

    const QJsonObject inputs = answer.value("inputs").toObject();
    QStringList texts;
    QList<double> values;
    for (const char* name : {"pH", "concentration", "volume"}) {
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
        // Closest first, by the distance to the pH the field reads.
        const double distance = entry.value("distance").toDouble(-1);
        QVERIFY(std::abs(distance - std::abs(entry.value("pKa").toDouble() - inputValues[0])) <
                1e-6);
        QVERIFY2(distance >= lastDistance, qPrintable(entry.value("name").toString()));
        lastDistance = distance;
    }
    QCOMPARE(readTexts, entryTexts);

    if (chosen == 0) {
        QVERIFY(answer.value("chosen").isNull());
    } else {
        const QJsonObject entry = answer.value("chosen").toObject();
        QCOMPARE(entry.value("position").toInt(), chosen);
        QCOMPARE(entry.value("name").toString(),
                 entries.at(chosen - 1).toObject().value("name").toString());
    }
    if (recipe.isEmpty()) {
        QVERIFY(answer.value("figures").isNull());
    } else {
        const QJsonObject figures = answer.value("figures").toObject();
        QCOMPARE(static_cast<float>(figures.value("mass").toDouble()), 0.976f);
        QCOMPARE(figures.value("water").toDouble(), 80.0);
        QCOMPARE(figures.value("titrant").toString(), "Titrate with 1 M");
        QCOMPARE(figures.value("finalVolume").toDouble(), 100.0);
        // Written exactly: the 32-bit mass as its own shortest text, with ".".
        QVERIFY2(run.out.contains("\"mass\": 0.976,"), run.out.constData());
    }
    QCOMPARE(answer.value("caption").toString(), caption);
    QStringList lines;
    for (const QJsonValue& line : answer.value("recipe").toArray()) {
        lines << line.toString();
    }
    QCOMPARE(lines, recipe);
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
    for (const QStringList& output : {QStringList{}, QStringList{"--json"}}) {
        const ProgramRun run =
            runProgram(workedExample + QStringList{"--entry", "3"} + output, environment);
        QVERIFY2(run.finished, "no answer");
        QCOMPARE(run.exitStatus, QProcess::NormalExit);
        QCOMPARE(QString::fromUtf8(run.err), QString());
        QCOMPARE(run.exitCode, 0);
        if (output.isEmpty()) {
            QCOMPARE(QString::fromUtf8(run.out), mes);
        } else {
            QVERIFY(QJsonDocument::fromJson(run.out).isObject());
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

// The program alone, without the module that holds the window and the PDF (app/gui_module.h):
// text and JSON are answered all the same, and what needs the module says it is missing.
void TestRecipeAnswer::textAndJsonNeedNotEvenTheGuiModule() {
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
    QVERIFY2(run.finished, "no answer");
    QCOMPARE(QString::fromUtf8(run.err), QString());
    QCOMPARE(run.exitCode, 0);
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
    QTest::newRow("immutable folder holding an older page")
        << "immutable" << values << "cannot write the file: ";
    QTest::newRow("nothing to print: no volume")
        << "writable" << QStringList{"--ph", "6.5", "--concentration", "50"}
        << "nothing to print: the recipe needs --concentration and --volume";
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
        immutable = QProcess::execute("chattr", {"+i", folder}) == 0;
        if (!immutable) {
            QSKIP("this file system takes no immutable flag (chattr +i)");
        }
    }

    const ProgramRun run = runProgram(values + QStringList{"--pdf", pdf});
    if (immutable) {
        QProcess::execute("chattr", {"-i", folder});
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

QTEST_GUILESS_MAIN(TestRecipeAnswer)

#include "tst_recipe_answer.moc"
