// The command line as the program reads it before Qt starts, and the display check that follows.
#include "app/start/command_line.h"
#include "app/start/display_check.h"

#include <QTest>
#include <optional>
#include <string>
#include <vector>

using App::CommandLine;
using App::CommandLineRequest;
using App::DisplayEnvironment;
using App::Refusal;

Q_DECLARE_METATYPE(App::CommandLineRequest)
Q_DECLARE_METATYPE(App::Refusal)

namespace {

CommandLine readArguments(const QStringList& arguments) {
    std::vector<std::string> owned{"taloren"};
    for (const QString& argument : arguments)
        owned.push_back(argument.toStdString());
    return App::readCommandLine(std::vector<std::string_view>(owned.begin(), owned.end()));
}

// The same for arguments as raw bytes, which need not be UTF-8.
CommandLine readBytes(const QByteArray& argument) {
    const std::string bytes = argument.toStdString();
    return App::readCommandLine({"taloren", bytes});
}

} // namespace

class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    void reads_data();
    void reads();
    void readsARecipeQuestion_data();
    void readsARecipeQuestion();
    void refusalNamesTheArgumentAndHintsAtHelp_data();
    void refusalNamesTheArgumentAndHintsAtHelp();
    void refusalShowsOnlyPrintableText_data();
    void refusalShowsOnlyPrintableText();
    void recipeRefusalsShowTheRecipeUsage_data();
    void recipeRefusalsShowTheRecipeUsage();
    void helpListsTheOptions();
    void missingDisplay_data();
    void missingDisplay();
    void displayOptionKeepsItsValue();
    void preferredPlatform_data();
    void preferredPlatform();
    void unansweredDisplays_data();
    void unansweredDisplays();
    void platformWithoutX11_data();
    void platformWithoutX11();
};

void TestCommandLine::reads_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<CommandLineRequest>("request");
    QTest::addColumn<Refusal>("refusal");
    QTest::addColumn<QString>("offending");
    QTest::addColumn<QString>("platform");
    QTest::addColumn<bool>("displayGiven");

    const auto start = CommandLineRequest::Start;
    const auto refuse = CommandLineRequest::Refuse;
    QTest::newRow("none") << QStringList{} << start << Refusal::None << ""
                          << "" << false;
    QTest::newRow("help") << QStringList{"--help"} << CommandLineRequest::ShowHelp << Refusal::None
                          << ""
                          << "" << false;
    QTest::newRow("version") << QStringList{"--version"} << CommandLineRequest::ShowVersion
                             << Refusal::None << ""
                             << "" << false;
    // The first answer wins, as GNU programs do with --help --version.
    QTest::newRow("version after a Qt option")
        << QStringList{"-platform", "offscreen", "--version"} << CommandLineRequest::ShowVersion
        << Refusal::None << ""
        << "" << false;
    // GNU's rule, and the manual page's: --help and --version answer whatever follows them;
    // only what stands before them can be refused.
    QTest::newRow("help, then an operand")
        << QStringList{"--help", "extra"} << CommandLineRequest::ShowHelp << Refusal::None << ""
        << "" << false;
    QTest::newRow("version, then an unknown option")
        << QStringList{"--version", "--bogus"} << CommandLineRequest::ShowVersion << Refusal::None
        << ""
        << "" << false;
    QTest::newRow("help after a recipe question")
        << QStringList{"--ph", "7", "--help"} << CommandLineRequest::ShowHelp << Refusal::None << ""
        << "" << false;
    QTest::newRow("operand, then help")
        << QStringList{"extra", "--help"} << refuse << Refusal::UnexpectedArgument << "extra"
        << "" << false;
    QTest::newRow("unknown long") << QStringList{"--frobnicate"} << refuse << Refusal::UnknownOption
                                  << "--frobnicate"
                                  << "" << false;
    QTest::newRow("unknown short") << QStringList{"-x"} << refuse << Refusal::UnknownOption << "-x"
                                   << "" << false;
    // GNU's rule: a prefix that names one of our long options alone stands for it.
    QTest::newRow("abbreviated") << QStringList{"--vers"} << CommandLineRequest::ShowVersion
                                 << Refusal::None << ""
                                 << "" << false;
    QTest::newRow("abbreviated to one letter")
        << QStringList{"--h"} << CommandLineRequest::ShowHelp << Refusal::None << ""
        << "" << false;
    QTest::newRow("ambiguous") << QStringList{"--v"} << refuse << Refusal::AmbiguousOption << "--v"
                               << "" << false;
    // Qt takes its own options only in full, so they are not shortened either.
    QTest::newRow("a Qt option abbreviated")
        << QStringList{"--plat", "offscreen"} << refuse << Refusal::UnknownOption << "--plat"
        << "" << false;
    QTest::newRow("no name at all")
        << QStringList{"--=7"} << refuse << Refusal::UnknownOption << "--=7"
        << "" << false;
    // GNU: "option '--version' doesn't allow an argument".
    QTest::newRow("abbreviated, joined value")
        << QStringList{"--vers=2"} << refuse << Refusal::ValueNotAllowed << "--vers=2"
        << "" << false;
    QTest::newRow("help with a joined value")
        << QStringList{"--help=all"} << refuse << Refusal::ValueNotAllowed << "--help=all"
        << "" << false;
    // "--" ends the options; the program takes no operand after it either.
    QTest::newRow("options ended")
        << QStringList{"-platform", "offscreen", "--"} << start << Refusal::None << ""
        << "offscreen" << false;
    QTest::newRow("operand after the end of options")
        << QStringList{"--", "recipe.txt"} << refuse << Refusal::UnexpectedArgument << "recipe.txt"
        << "" << false;
    QTest::newRow("help after the end of options is an operand")
        << QStringList{"--", "--help"} << refuse << Refusal::UnexpectedArgument << "--help"
        << "" << false;
    QTest::newRow("a second \"--\" is an operand")
        << QStringList{"--", "--"} << refuse << Refusal::UnexpectedArgument << "--"
        << "" << false;
    QTest::newRow("single dash help")
        << QStringList{"-help"} << refuse << Refusal::UnknownOption << "-help"
        << "" << false;
    QTest::newRow("unknown after a good one")
        << QStringList{"-reverse", "--bogus"} << refuse << Refusal::UnknownOption << "--bogus"
        << "" << false;
    QTest::newRow("operand") << QStringList{"recipe.txt"} << refuse << Refusal::UnexpectedArgument
                             << "recipe.txt"
                             << "" << false;
    QTest::newRow("lone dash") << QStringList{"-"} << refuse << Refusal::UnexpectedArgument << "-"
                               << "" << false;
    QTest::newRow("value missing")
        << QStringList{"-platform"} << refuse << Refusal::MissingValue << "-platform"
        << "" << false;
    QTest::newRow("platform") << QStringList{"-platform", "offscreen"} << start << Refusal::None
                              << ""
                              << "offscreen" << false;
    QTest::newRow("platform with two dashes")
        << QStringList{"--platform", "minimal"} << start << Refusal::None << ""
        << "minimal" << false;
    QTest::newRow("last platform wins")
        << QStringList{"-platform", "xcb", "-platform", "offscreen"} << start << Refusal::None << ""
        << "offscreen" << false;
    // A value is taken as it is, even when it looks like an option.
    QTest::newRow("value like an option")
        << QStringList{"-qwindowtitle", "--version"} << start << Refusal::None << ""
        << "" << false;
    QTest::newRow("display") << QStringList{"-display", ":1"} << start << Refusal::None << ""
                             << "" << true;
    QTest::newRow("style joined") << QStringList{"-style=fusion", "-stylesheet=a.qss"} << start
                                  << Refusal::None << ""
                                  << "" << false;
    QTest::newRow("platform joined") << QStringList{"-platform=offscreen"} << refuse
                                     << Refusal::UnknownOption << "-platform=offscreen"
                                     << "" << false;
    QTest::newRow("flags") << QStringList{"-reverse", "-nograb", "-widgetcount"} << start
                           << Refusal::None << ""
                           << "" << false;
}

void TestCommandLine::reads() {
    QFETCH(QStringList, arguments);
    QFETCH(CommandLineRequest, request);
    QFETCH(Refusal, refusal);
    QFETCH(QString, offending);
    QFETCH(QString, platform);
    QFETCH(bool, displayGiven);

    const CommandLine read = readArguments(arguments);
    QCOMPARE(read.request, request);
    QCOMPARE(read.refusal, refusal);
    QCOMPARE(QString::fromStdString(read.offending), offending);
    QCOMPARE(QString::fromStdString(read.platform), platform);
    // Where the value stands, as argv counts (the program's name first): the last one given.
    if (!platform.isEmpty()) {
        QVERIFY(read.platformArgument >= 1);
        QCOMPARE(arguments.at(qsizetype(read.platformArgument) - 1), platform);
        QCOMPARE(arguments.lastIndexOf(platform), qsizetype(read.platformArgument) - 1);
    }
    QCOMPARE(read.displayGiven, displayGiven);
}

void TestCommandLine::readsARecipeQuestion_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<CommandLineRequest>("request");
    QTest::addColumn<Refusal>("refusal");
    QTest::addColumn<QString>("offending");
    // What was read, "-" for an option not given: pH|concentration|volume|buffer|entry|pdf|batch;
    // nothing for a refused command line.
    QTest::addColumn<QString>("values");
    // The flags given, of all, json, csv and list, in that order.
    QTest::addColumn<QString>("flags");

    const auto answer = CommandLineRequest::AnswerRecipe;
    const auto refuse = CommandLineRequest::Refuse;
    QTest::newRow("pH alone") << QStringList{"--ph", "6.5"} << answer << Refusal::None << ""
                              << "6.5|-|-|-|-|-|-"
                              << "";
    QTest::newRow("all three, the worked example")
        << QStringList{"--ph", "6.5", "--concentration", "50", "--volume", "100"} << answer
        << Refusal::None << ""
        << "6.5|50|100|-|-|-|-"
        << "";
    QTest::newRow("joined values, any order")
        << QStringList{"--volume=100", "--buffer=mes", "--ph=6,5", "--json", "--conc=5"} << answer
        << Refusal::None << ""
        << "6,5|5|100|mes|-|-|-"
        << "json";
    QTest::newRow("entry and pdf")
        << QStringList{"--ph",     "6.5", "--entry",         "3", "--pdf", "page.pdf",
                       "--volume", "10",  "--concentration", "1"}
        << answer << Refusal::None << ""
        << "6.5|1|10|-|3|page.pdf|-"
        << "";
    QTest::newRow("every entry as CSV")
        << QStringList{"--csv", "--all", "--ph", "7", "--volume", "100", "--concentration", "50"}
        << answer << Refusal::None << ""
        << "7|50|100|-|-|-|-"
        << "all,csv";
    // Texts are kept as given: the checks of the fields judge them later.
    QTest::newRow("values the fields would refuse")
        << QStringList{"--ph", "-3", "--concentration", " ", "--volume", "lots"} << answer
        << Refusal::None << ""
        << "-3| |lots|-|-|-|-"
        << "";
    QTest::newRow("the last of a repeated option wins")
        << QStringList{"--ph", "5", "--ph", "7"} << answer << Refusal::None << ""
        << "7|-|-|-|-|-|-"
        << "";
    QTest::newRow("Qt options beside")
        << QStringList{"-platform", "offscreen", "--ph", "7"} << answer << Refusal::None << ""
        << "7|-|-|-|-|-|-"
        << "";
    QTest::newRow("among prefixes of one option, a prefix of two")
        << QStringList{"--p=7", "--conc", "50", "--vo=100", "--e", "2", "--j"} << refuse
        << Refusal::AmbiguousOption << "--p=7"
        << ""
        << "";
    QTest::newRow("prefixes, each naming one")
        << QStringList{"--ph=7", "--conc", "50", "--vo=100", "--e", "2", "--j"} << answer
        << Refusal::None << ""
        << "7|50|100|-|2|-|-"
        << "json";
    QTest::newRow("the table") << QStringList{"--list"} << answer << Refusal::None << ""
                               << "-|-|-|-|-|-|-"
                               << "list";
    QTest::newRow("the table as CSV, shortened")
        << QStringList{"--li", "--cs"} << answer << Refusal::None << ""
        << "-|-|-|-|-|-|-"
        << "csv,list";
    QTest::newRow("options end before the values")
        << QStringList{"--ph", "7", "--", "--json"} << refuse << Refusal::UnexpectedArgument
        << "--json"
        << ""
        << "";
    QTest::newRow("no pH") << QStringList{"--concentration", "50", "--json"} << refuse
                           << Refusal::RecipeWithoutPH << ""
                           << ""
                           << "";
    QTest::newRow("every entry, no pH")
        << QStringList{"--all"} << refuse << Refusal::RecipeWithoutPH << ""
        << ""
        << "";
    QTest::newRow("pH without its value")
        << QStringList{"--ph"} << refuse << Refusal::MissingValue << "--ph"
        << ""
        << "";
    // As getopt_long reads them: an option that takes a value takes the next argument, whatever
    // it starts with; the field then judges "--json" as a pH.
    QTest::newRow("a value that looks like an option")
        << QStringList{"--ph", "--json"} << answer << Refusal::None << ""
        << "--json|-|-|-|-|-|-"
        << "";
    QTest::newRow("a file name that looks like an option")
        << QStringList{"--ph", "7", "--conc", "50", "--vol", "100", "--pdf", "--x.pdf"} << answer
        << Refusal::None << ""
        << "7|50|100|-|-|--x.pdf|-"
        << "";
    QTest::newRow("a buffer name that looks like an option")
        << QStringList{"--ph", "7", "--conc", "50", "--vol", "100", "--buffer", "--all"} << answer
        << Refusal::None << ""
        << "7|50|100|--all|-|-|-"
        << "";
    QTest::newRow("a value that looks like the end of the options")
        << QStringList{"--ph", "--", "--json"} << answer << Refusal::None << ""
        << "--|-|-|-|-|-|-"
        << "json";
    // Without both values text and JSON give the list alone; an answer made of recipes is
    // refused, naming what is missing.
    QTest::newRow("the list alone as JSON")
        << QStringList{"--ph", "7", "--json", "--volume", "100"} << answer << Refusal::None << ""
        << "7|-|100|-|-|-|-"
        << "json";
    QTest::newRow("CSV without either value")
        << QStringList{"--ph", "7", "--csv"} << refuse << Refusal::IncompleteRecipe << ""
        << ""
        << "";
    QTest::newRow("an entry without the volume")
        << QStringList{"--ph", "7", "--entry", "1", "--conc", "50"} << refuse
        << Refusal::IncompleteRecipe << ""
        << ""
        << "";
    QTest::newRow("a buffer without the concentration")
        << QStringList{"--ph", "7", "--buffer", "MES", "--vol", "100"} << refuse
        << Refusal::IncompleteRecipe << ""
        << ""
        << "";
    QTest::newRow("every entry without the values")
        << QStringList{"--ph", "7", "--all"} << refuse << Refusal::IncompleteRecipe << ""
        << ""
        << "";
    QTest::newRow("a PDF without the volume")
        << QStringList{"--ph", "7", "--conc", "50", "--pdf", "a.pdf"} << refuse
        << Refusal::IncompleteRecipe << ""
        << ""
        << "";
    QTest::newRow("a batch as CSV")
        << QStringList{"--batch", "plate.csv", "--csv"} << answer << Refusal::None << ""
        << "-|-|-|-|-|-|plate.csv"
        << "csv";
    QTest::newRow("a batch from stdin, every entry as JSON")
        << QStringList{"--json", "--all", "--bat", "-"} << answer << Refusal::None << ""
        << "-|-|-|-|-|-|-"
        << "all,json";
    QTest::newRow("a batch with a pH") << QStringList{"--batch", "p.csv", "--csv", "--ph", "7"}
                                       << refuse << Refusal::BatchWithQuestion << ""
                                       << ""
                                       << "";
    QTest::newRow("a batch with an entry")
        << QStringList{"--entry", "2", "--batch", "p.csv", "--json"} << refuse
        << Refusal::BatchWithQuestion << ""
        << ""
        << "";
    QTest::newRow("a batch as a PDF") << QStringList{"--batch", "p.csv", "--pdf", "a.pdf"} << refuse
                                      << Refusal::BatchWithQuestion << ""
                                      << ""
                                      << "";
    QTest::newRow("a batch as text")
        << QStringList{"--batch", "p.csv"} << refuse << Refusal::BatchWithoutFormat << ""
        << ""
        << "";
    QTest::newRow("a batch as CSV and JSON") << QStringList{"--batch", "p.csv", "--csv", "--json"}
                                             << refuse << Refusal::BothOutputs << ""
                                             << ""
                                             << "";
    QTest::newRow("the table with a batch")
        << QStringList{"--list", "--batch", "p.csv"} << refuse << Refusal::ListWithRecipe << ""
        << ""
        << "";
    QTest::newRow("b names buffer and batch")
        << QStringList{"--ph", "7", "--b", "MES"} << refuse << Refusal::AmbiguousOption << "--b"
        << ""
        << "";
    QTest::newRow("volume without its value")
        << QStringList{"--ph", "7", "--volume"} << refuse << Refusal::MissingValue << "--volume"
        << ""
        << "";
    // An unset shell variable: "--ph $PH" or "--ph=$PH".
    QTest::newRow("empty pH") << QStringList{"--ph", ""} << refuse << Refusal::EmptyValue << "--ph"
                              << ""
                              << "";
    QTest::newRow("empty pH, joined")
        << QStringList{"--ph=", "--volume", "100"} << refuse << Refusal::EmptyValue << "--ph="
        << ""
        << "";
    QTest::newRow("empty volume") << QStringList{"--ph", "7", "--volume", ""} << refuse
                                  << Refusal::EmptyValue << "--volume"
                                  << ""
                                  << "";
    QTest::newRow("empty concentration, shortened")
        << QStringList{"--ph", "7", "--conc="} << refuse << Refusal::EmptyValue << "--conc="
        << ""
        << "";
    QTest::newRow("empty entry") << QStringList{"--ph", "7", "--entry", ""} << refuse
                                 << Refusal::EmptyValue << "--entry"
                                 << ""
                                 << "";
    QTest::newRow("buffer and entry")
        << QStringList{"--ph", "7", "--buffer", "ACES", "--entry", "2"} << refuse
        << Refusal::BothChoices << ""
        << ""
        << "";
    QTest::newRow("entry and all")
        << QStringList{"--ph", "7", "--all", "--entry", "2"} << refuse << Refusal::BothChoices << ""
        << ""
        << "";
    QTest::newRow("json and pdf") << QStringList{"--ph", "7", "--json", "--pdf", "a.pdf"} << refuse
                                  << Refusal::BothOutputs << ""
                                  << ""
                                  << "";
    QTest::newRow("csv and json") << QStringList{"--ph", "7", "--csv", "--json"} << refuse
                                  << Refusal::BothOutputs << ""
                                  << ""
                                  << "";
    QTest::newRow("csv and pdf") << QStringList{"--ph", "7", "--csv", "--pdf", "a.pdf"} << refuse
                                 << Refusal::BothOutputs << ""
                                 << ""
                                 << "";
    // The printed page holds one recipe.
    QTest::newRow("every entry as a PDF")
        << QStringList{"--ph", "7", "--all", "--pdf", "a.pdf"} << refuse << Refusal::AllAsPdf << ""
        << ""
        << "";
    // The printed page is the window's, at 25 °C; the table is the same at every temperature.
    QTest::newRow("a temperature as a PDF")
        << QStringList{"--ph", "7", "--temperature", "37", "--pdf", "a.pdf"} << refuse
        << Refusal::TemperatureAsPdf << ""
        << ""
        << "";
    QTest::newRow("the table at a temperature")
        << QStringList{"--list", "--temp=37"} << refuse << Refusal::ListWithRecipe << ""
        << ""
        << "";
    QTest::newRow("the table with a pH")
        << QStringList{"--list", "--ph", "7"} << refuse << Refusal::ListWithRecipe << ""
        << ""
        << "";
    QTest::newRow("the table with every entry")
        << QStringList{"--all", "--list"} << refuse << Refusal::ListWithRecipe << ""
        << ""
        << "";
    QTest::newRow("the table as a PDF")
        << QStringList{"--list", "--pdf", "t.pdf"} << refuse << Refusal::ListWithRecipe << ""
        << ""
        << "";
    QTest::newRow("the table as JSON and CSV")
        << QStringList{"--list", "--json", "--csv"} << refuse << Refusal::BothOutputs << ""
        << ""
        << "";
    QTest::newRow("all takes no value, also shortened")
        << QStringList{"--ph", "7", "--al="} << refuse << Refusal::ValueNotAllowed << "--al="
        << ""
        << "";
    QTest::newRow("json takes no value") << QStringList{"--ph", "7", "--json=yes"} << refuse
                                         << Refusal::ValueNotAllowed << "--json=yes"
                                         << ""
                                         << "";
    QTest::newRow("one dash is not ours")
        << QStringList{"-ph", "7"} << refuse << Refusal::UnknownOption << "-ph"
        << ""
        << "";
    QTest::newRow("an operand after the values")
        << QStringList{"--ph", "7", "50"} << refuse << Refusal::UnexpectedArgument << "50"
        << ""
        << "";
}

void TestCommandLine::readsARecipeQuestion() {
    QFETCH(QStringList, arguments);
    QFETCH(CommandLineRequest, request);
    QFETCH(Refusal, refusal);
    QFETCH(QString, offending);
    QFETCH(QString, values);
    QFETCH(QString, flags);

    const CommandLine read = readArguments(arguments);
    QCOMPARE(read.request, request);
    QCOMPARE(read.refusal, refusal);
    QCOMPARE(QString::fromStdString(read.offending), offending);
    if (request == CommandLineRequest::Refuse) {
        return; // a refused command line keeps nothing of what it asked for
    }
    const App::RecipeQuestion& recipe = read.recipe;
    QStringList read6;
    for (const std::optional<std::string>* value :
         {&recipe.pH, &recipe.concentration, &recipe.volume, &recipe.buffer, &recipe.entry,
          &recipe.pdf, &recipe.batch}) {
        read6 << (*value ? QString::fromStdString(**value) : QString("-"));
    }
    QCOMPARE(read6.join('|'), values);
    QStringList given;
    for (const auto& [name, flag] :
         {std::pair{"all", recipe.all}, std::pair{"json", recipe.json},
          std::pair{"csv", recipe.csv}, std::pair{"list", recipe.list}}) {
        if (flag) {
            given << name;
        }
    }
    QCOMPARE(given.join(','), flags);
}

void TestCommandLine::refusalNamesTheArgumentAndHintsAtHelp_data() {
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("firstLine");

    QTest::newRow("unknown") << "--frobnicate"
                             << "taloren: unknown option '--frobnicate'";
    QTest::newRow("missing value") << "-style"
                                   << "taloren: option '-style' requires a value";
    QTest::newRow("operand") << "file"
                             << "taloren: unexpected argument 'file'";
    QTest::newRow("ambiguous, naming every candidate")
        << "--v"
        << "taloren: option '--v' is ambiguous; possibilities: '--volume' '--version'";
    QTest::newRow("a flag with a value") << "--json=1"
                                         << "taloren: option '--json' doesn't allow an argument";
    QTest::newRow("help with a value, shortened")
        << "--he=x"
        << "taloren: option '--help' doesn't allow an argument";
    QTest::newRow("ambiguous with a value") << "--p=7"
                                            << "taloren: option '--p=7' is ambiguous; "
                                               "possibilities: '--ph' '--pdf'";
}

void TestCommandLine::recipeRefusalsShowTheRecipeUsage_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("firstLine");

    QTest::newRow("no pH") << QStringList{"--volume", "100"} << "taloren: a recipe needs --ph";
    QTest::newRow("value-less") << QStringList{"--ph", "7", "--entry"}
                                << "taloren: option '--entry' requires a value";
    QTest::newRow("two choices") << QStringList{"--ph", "7", "--entry", "1", "--buffer", "ACES"}
                                 << "taloren: --buffer and --entry cannot be used together";
    QTest::newRow("two outputs") << QStringList{"--ph", "7", "--pdf", "a.pdf", "--json"}
                                 << "taloren: --json and --pdf cannot be used together";
    QTest::newRow("every entry and one") << QStringList{"--ph", "7", "--entry", "1", "--all"}
                                         << "taloren: --entry and --all cannot be used together";
    QTest::newRow("CSV and JSON") << QStringList{"--ph", "7", "--csv", "--json"}
                                  << "taloren: --json and --csv cannot be used together";
    QTest::newRow("every entry as a PDF") << QStringList{"--ph", "7", "--pdf", "a.pdf", "--all"}
                                          << "taloren: --all and --pdf cannot be used together";
    QTest::newRow("a temperature as a PDF")
        << QStringList{"--ph", "7", "--pdf", "a.pdf", "--temperature", "37"}
        << "taloren: --temperature and --pdf cannot be used together";
    QTest::newRow("the table and a recipe's option")
        << QStringList{"--volume", "100", "--list"}
        << "taloren: --list and --volume cannot be used together";
    // A prefix is named in full.
    QTest::newRow("value-less, shortened") << QStringList{"--ph", "7", "--conc"}
                                           << "taloren: option '--concentration' requires a value";
    QTest::newRow("empty value") << QStringList{"--ph", ""}
                                 << "taloren: option '--ph' requires a value, not an empty one";
    QTest::newRow("empty value, joined and shortened")
        << QStringList{"--ph", "7", "--vol="}
        << "taloren: option '--volume' requires a value, not an empty one";
    QTest::newRow("CSV without either value")
        << QStringList{"--ph", "7", "--csv"}
        << "taloren: --csv asks for a recipe, which needs --concentration and --volume; missing: "
           "--concentration, --volume";
    QTest::newRow("an entry without the volume")
        << QStringList{"--ph", "7", "--volume", "10", "--entry", "2"}
        << "taloren: --entry asks for a recipe, which needs --concentration and --volume; "
           "missing: --concentration";
    QTest::newRow("a batch with a volume")
        << QStringList{"--batch", "-", "--volume", "10", "--csv"}
        << "taloren: --batch and --volume cannot be used together: each row asks its own question";
    QTest::newRow("a batch as text")
        << QStringList{"--batch", "-"}
        << "taloren: --batch answers as --csv or --json: give one of them";
}

void TestCommandLine::recipeRefusalsShowTheRecipeUsage() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, firstLine);

    const QString text = QString::fromStdString(App::refusalText(readArguments(arguments)));
    QCOMPARE(text, firstLine + "\n" + QString::fromStdString(App::recipeUsageText()) +
                       "Try 'taloren --help' for more information.\n");
}

void TestCommandLine::refusalNamesTheArgumentAndHintsAtHelp() {
    QFETCH(QString, argument);
    QFETCH(QString, firstLine);

    const QString text = QString::fromStdString(App::refusalText(readArguments({argument})));
    QCOMPARE(text, firstLine + "\nTry 'taloren --help' for more information.\n");
}

// Bytes a terminal would act on or could not show are written as \xNN, each byte of a
// character on its own; printable UTF-8 is shown as it was given.
void TestCommandLine::refusalShowsOnlyPrintableText_data() {
    QTest::addColumn<QByteArray>("argument");
    QTest::addColumn<QByteArray>("firstLine");

    QTest::newRow("escape sequence in an option")
        << QByteArray("--\x1b[31mred") << QByteArray("taloren: unknown option '--\\x1b[31mred'");
    QTest::newRow("screen clearing operand")
        << QByteArray("\x1b[2J\x1b[H")
        << QByteArray("taloren: unexpected argument '\\x1b[2J\\x1b[H'");
    QTest::newRow("window title sequence in a joined value")
        << QByteArray("-platform=\x1b]0;owned\x07")
        << QByteArray("taloren: unknown option '-platform=\\x1b]0;owned\\x07'");
    QTest::newRow("tab, line feed, carriage return, DEL")
        << QByteArray("--a\tb\nc\rd\x7f")
        << QByteArray("taloren: unknown option '--a\\x09b\\x0ac\\x0dd\\x7f'");
    QTest::newRow("C1 control sequence introducer in UTF-8")
        << QByteArray("--\xc2\x9bJ") << QByteArray("taloren: unknown option '--\\xc2\\x9bJ'");
    QTest::newRow("right-to-left override")
        << QByteArray("--\xe2\x80\xaetxt.exe")
        << QByteArray("taloren: unknown option '--\\xe2\\x80\\xaetxt.exe'");
    QTest::newRow("zero-width space")
        << QByteArray("--hel\xe2\x80\x8bp")
        << QByteArray("taloren: unknown option '--hel\\xe2\\x80\\x8bp'");
    QTest::newRow("Latin-1, not UTF-8")
        << QByteArray("--Ma\xdf") << QByteArray("taloren: unknown option '--Ma\\xdf'");
    QTest::newRow("bytes that never start UTF-8")
        << QByteArray("--\xff\xfe\x80")
        << QByteArray("taloren: unknown option '--\\xff\\xfe\\x80'");
    QTest::newRow("overlong slash")
        << QByteArray("--\xc0\xaf") << QByteArray("taloren: unknown option '--\\xc0\\xaf'");
    QTest::newRow("surrogate") << QByteArray("--\xed\xa0\x80")
                               << QByteArray("taloren: unknown option '--\\xed\\xa0\\x80'");
    QTest::newRow("above U+10FFFF")
        << QByteArray("--\xf4\x90\x80\x80")
        << QByteArray("taloren: unknown option '--\\xf4\\x90\\x80\\x80'");
    QTest::newRow("sequence cut off by the end")
        << QByteArray("--x\xe2\x82") << QByteArray("taloren: unknown option '--x\\xe2\\x82'");
    QTest::newRow("sequence cut off by a letter")
        << QByteArray("--\xe2\x82x") << QByteArray("taloren: unknown option '--\\xe2\\x82x'");
    QTest::newRow("overlong three-byte and four-byte forms")
        << QByteArray("--\xe0\x80\xaf\xf0\x80\x80\xaf")
        << QByteArray("taloren: unknown option '--\\xe0\\x80\\xaf\\xf0\\x80\\x80\\xaf'");
    QTest::newRow("lead byte above U+10FFFF's")
        << QByteArray("--\xf5\x80\x80\x80")
        << QByteArray("taloren: unknown option '--\\xf5\\x80\\x80\\x80'");
    QTest::newRow("four-byte sequence cut off by the end")
        << QByteArray("--x\xf0\x9f\xa7")
        << QByteArray("taloren: unknown option '--x\\xf0\\x9f\\xa7'");
    // A decoder skips a byte order mark that starts its input; here it is an invisible
    // character like the zero-width ones, also as the first bytes of an argument.
    QTest::newRow("byte order mark")
        << QByteArray("\xef\xbb\xbf--x\xef\xbb\xbf")
        << QByteArray("taloren: unexpected argument '\\xef\\xbb\\xbf--x\\xef\\xbb\\xbf'");
    QTest::newRow("tag character")
        << QByteArray("--x\xf3\xa0\x81\x81")
        << QByteArray("taloren: unknown option '--x\\xf3\\xa0\\x81\\x81'");
    // U+FFFD given as such is a character; only bytes that are no UTF-8 are escaped.
    QTest::newRow("replacement character and noncharacter as given")
        << QByteArray("--\xef\xbf\xbd\xef\xbf\xbf")
        << QByteArray("taloren: unknown option '--\xef\xbf\xbd\xef\xbf\xbf'");
    QTest::newRow("printable UTF-8 as given")
        << QByteArray("--Ma\xc3\x9f=\xe2\x82\xac\xf0\x9f\xa7\xaa")
        << QByteArray("taloren: unknown option '--Ma\xc3\x9f=\xe2\x82\xac\xf0\x9f\xa7\xaa'");
    QTest::newRow("backslash and quote as given")
        << QByteArray("--a\\x1b'") << QByteArray("taloren: unknown option '--a\\x1b''");
}

void TestCommandLine::refusalShowsOnlyPrintableText() {
    QFETCH(QByteArray, argument);
    QFETCH(QByteArray, firstLine);

    const std::string text = App::refusalText(readBytes(argument));
    QCOMPARE(QByteArray::fromStdString(text),
             firstLine + "\nTry 'taloren --help' for more information.\n");
}

void TestCommandLine::helpListsTheOptions() {
    const QString help = QString::fromStdString(App::helpText());
    QVERIFY(help.startsWith("Usage: taloren [OPTION]...\n"));
    for (const char* option :
         {"--help", "--version", "-platform NAME", "-display DISPLAY", "--ph PH",
          "--concentration MM", "--volume ML", "--buffer NAME", "--entry N", "--all", "--json",
          "--csv", "--pdf FILE", "--list", "--temperature C", "answer whatever follows",
          "\"--\" ends the options"})
        QVERIFY2(help.contains(QLatin1String(option)), option);
    QVERIFY(help.endsWith('\n'));
}

void TestCommandLine::missingDisplay_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("qpaPlatform");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("waylandDisplay");
    QTest::addColumn<bool>("waylandSocket");
    QTest::addColumn<QString>("missing"); // empty: Qt may start

    const QString neither = "DISPLAY and WAYLAND_DISPLAY are not set";
    QTest::newRow("nothing at all") << QStringList{} << ""
                                    << ""
                                    << "" << false << neither;
    QTest::newRow("X session") << QStringList{} << ""
                               << ":0"
                               << "" << false << "";
    QTest::newRow("Wayland session") << QStringList{} << ""
                                     << ""
                                     << "wayland-1" << false << "";
    QTest::newRow("Wayland default socket") << QStringList{} << ""
                                            << ""
                                            << "" << true << "";
    QTest::newRow("display option") << QStringList{"-display", ":3"} << ""
                                    << ""
                                    << "" << false << "";
    QTest::newRow("offscreen option") << QStringList{"-platform", "offscreen"} << ""
                                      << ""
                                      << "" << false << "";
    QTest::newRow("offscreen environment") << QStringList{} << "offscreen"
                                           << ""
                                           << "" << false << "";
    // The option overrides the environment, as in Qt.
    QTest::newRow("option over environment") << QStringList{"-platform", "xcb"} << "offscreen"
                                             << ""
                                             << "" << false << "DISPLAY is not set";
    QTest::newRow("xcb without DISPLAY") << QStringList{} << "xcb"
                                         << ""
                                         << "wayland-0" << true << "DISPLAY is not set";
    QTest::newRow("xcb with plugin options") << QStringList{} << "xcb:nograb"
                                             << ":0"
                                             << "" << false << "";
    QTest::newRow("wayland without a socket") << QStringList{} << "wayland"
                                              << ":0"
                                              << "" << false << "WAYLAND_DISPLAY is not set";
    QTest::newRow("wayland-egl") << QStringList{} << "wayland-egl"
                                 << ""
                                 << "w" << false << "";
    QTest::newRow("list, second has its display") << QStringList{} << "wayland;xcb"
                                                  << ":0"
                                                  << "" << false << "";
    QTest::newRow("list, neither") << QStringList{} << "wayland;xcb"
                                   << ""
                                   << "" << false << neither;
    QTest::newRow("list ending in offscreen") << QStringList{} << "xcb;offscreen"
                                              << ""
                                              << "" << false << "";
}

void TestCommandLine::missingDisplay() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, qpaPlatform);
    QFETCH(QString, display);
    QFETCH(QString, waylandDisplay);
    QFETCH(bool, waylandSocket);
    QFETCH(QString, missing);

    const DisplayEnvironment environment{qpaPlatform.toStdString(), display.toStdString(),
                                         waylandDisplay.toStdString(), waylandSocket,
                                         "/run/user/0"};
    const std::optional<std::string> found =
        App::missingDisplay(readArguments(arguments), environment);
    QCOMPARE(found ? QString::fromStdString(*found) : QString(), missing);
}

void TestCommandLine::displayOptionKeepsItsValue() {
    const CommandLine read = readArguments({"-display", "lab:1", "-display", "host:2.0"});
    QVERIFY(read.displayGiven);
    QCOMPARE(QString::fromStdString(read.display), "host:2.0");
}

void TestCommandLine::preferredPlatform_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("qpaPlatform");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("waylandDisplay");
    QTest::addColumn<QString>("preferred"); // empty: Qt's own choice

    // Qt alone would take Wayland here, where the compositor places every window; Wayland
    // stays the second choice, for an X server that does not answer.
    QTest::newRow("Wayland session with X11 beside it") << QStringList{} << ""
                                                        << ":0"
                                                        << "wayland-0"
                                                        << "xcb;wayland";
    QTest::newRow("X session") << QStringList{} << ""
                               << ":0"
                               << ""
                               << "xcb";
    // The display asked for is the only one tried.
    QTest::newRow("-display beside Wayland") << QStringList{"-display", ":2"} << ""
                                             << ""
                                             << "wayland-0"
                                             << "xcb";
    QTest::newRow("Wayland alone") << QStringList{} << ""
                                   << ""
                                   << "wayland-0"
                                   << "";
    QTest::newRow("nothing at all") << QStringList{} << ""
                                    << ""
                                    << ""
                                    << "";
    QTest::newRow("QT_QPA_PLATFORM kept") << QStringList{} << "wayland"
                                          << ":0"
                                          << "wayland-0"
                                          << "";
    QTest::newRow("-platform kept") << QStringList{"-platform", "wayland"} << ""
                                    << ":0"
                                    << "wayland-0"
                                    << "";
    QTest::newRow("-platform offscreen kept") << QStringList{"-platform", "offscreen"} << ""
                                              << ":0"
                                              << ""
                                              << "";
}

void TestCommandLine::preferredPlatform() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, qpaPlatform);
    QFETCH(QString, display);
    QFETCH(QString, waylandDisplay);
    QFETCH(QString, preferred);

    const DisplayEnvironment environment{qpaPlatform.toStdString(), display.toStdString(),
                                         waylandDisplay.toStdString(), false, "/run/user/0"};
    const std::optional<std::string> found =
        App::preferredPlatform(readArguments(arguments), environment);
    QCOMPARE(found ? QString::fromStdString(*found) : QString(), preferred);
}

void TestCommandLine::unansweredDisplays_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("waylandDisplay");
    QTest::addColumn<bool>("waylandSocket");
    QTest::addColumn<QStringList>("qtMessages");
    QTest::addColumn<QString>("unanswered");       // empty: Qt's own messages go out
    QTest::addColumn<QStringList>("answering");    // plugins whose display answers when asked
    QTest::addColumn<QStringList>("silentBefore"); // displays found silent before Qt started

    const QString xcbFailed =
        R"(Could not load the Qt platform plugin "xcb" in "" even though it was found.)";
    const QString waylandFailed =
        R"(Could not load the Qt platform plugin "wayland" in "" even though it was found.)";
    const QString fatal = "This application failed to start because no Qt platform plugin "
                          "could be initialized.";
    QTest::newRow("X server gone")
        << QStringList{} << ":4711"
        << "" << false << QStringList{"could not connect to display :4711", xcbFailed, fatal}
        << "DISPLAY ':4711' does not answer" << QStringList{} << QStringList{};
    // Qt opens the display of the option, not that of the environment.
    QTest::newRow("-display named")
        << QStringList{"-display", "BAD"} << ":0"
        << "" << false << QStringList{xcbFailed, fatal} << "-display 'BAD' does not answer"
        << QStringList{} << QStringList{};
    QTest::newRow("compositor gone")
        << QStringList{} << ":0"
        << "wl-gone" << false << QStringList{"Failed to create wl_display", waylandFailed, fatal}
        << "WAYLAND_DISPLAY 'wl-gone' does not answer" << QStringList{} << QStringList{};
    QTest::newRow("default Wayland socket gone")
        << QStringList{} << ""
        << "" << true << QStringList{waylandFailed, fatal}
        << "the Wayland socket '/run/user/0/wayland-0' does not answer" << QStringList{}
        << QStringList{};
    // Qt's own order for a Wayland session: Wayland, then X11 without a display of its own.
    QTest::newRow("Qt tried X11 after Wayland")
        << QStringList{} << ""
        << "wl-gone" << false << QStringList{waylandFailed, xcbFailed, fatal}
        << "WAYLAND_DISPLAY 'wl-gone' does not answer" << QStringList{} << QStringList{};
    QTest::newRow("both gone") << QStringList{} << ":9"
                               << "wl-gone" << false << QStringList{waylandFailed, xcbFailed, fatal}
                               << "WAYLAND_DISPLAY 'wl-gone' does not answer, nor does DISPLAY ':9'"
                               << QStringList{} << QStringList{};
    QTest::newRow("plugin not installed")
        << QStringList{} << ":0"
        << "" << false
        << QStringList{R"(Could not find the Qt platform plugin "nosuchplugin" in "")", fatal} << ""
        << QStringList{} << QStringList{};
    QTest::newRow("not installed, then X11 failed")
        << QStringList{} << ":0"
        << "" << false
        << QStringList{R"(Could not find the Qt platform plugin "wayland" in "")", xcbFailed, fatal}
        << "" << QStringList{} << QStringList{};
    // The program's own order beside Wayland: X11 first, Wayland's plugin perhaps not there.
    QTest::newRow("X11 failed, Wayland not installed")
        << QStringList{} << ":9"
        << "wl-0" << false
        << QStringList{xcbFailed, R"(Could not find the Qt platform plugin "wayland" in "")", fatal}
        << "DISPLAY ':9' does not answer" << QStringList{} << QStringList{};
    QTest::newRow("plugin of another kind failed")
        << QStringList{} << ":0"
        << "" << false
        << QStringList{R"(Could not load the Qt platform plugin "eglfs" in "" even though it )"
                       R"(was found.)",
                       fatal}
        << "" << QStringList{} << QStringList{};
    QTest::newRow("no plugin named")
        << QStringList{} << ":0"
        << "" << false << QStringList{fatal} << "" << QStringList{} << QStringList{};
    // Asked directly, the display answers: the plugin itself failed, and the loader says why.
    QTest::newRow("X11 answers, its plugin failed") << QStringList{} << ":0"
                                                    << "" << false << QStringList{xcbFailed, fatal}
                                                    << "" << QStringList{"xcb"} << QStringList{};
    QTest::newRow("Wayland answers, its plugin failed, then X11")
        << QStringList{} << ":9"
        << "wl-0" << false << QStringList{waylandFailed, xcbFailed, fatal} << ""
        << QStringList{"wayland"} << QStringList{};
    // An X server that did not answer before Qt started is not offered to Qt, which then
    // tries Wayland alone.
    QTest::newRow("X11 silent before, Wayland gone")
        << QStringList{} << ":9"
        << "wl-gone" << false << QStringList{waylandFailed, fatal}
        << "DISPLAY ':9' does not answer, nor does WAYLAND_DISPLAY 'wl-gone'" << QStringList{}
        << QStringList{"DISPLAY ':9'"};
    QTest::newRow("X11 silent before, Wayland not installed")
        << QStringList{} << ":9"
        << "wl-0" << false
        << QStringList{R"(Could not find the Qt platform plugin "wayland" in "")", fatal}
        << "DISPLAY ':9' does not answer" << QStringList{} << QStringList{"DISPLAY ':9'"};
    QTest::newRow("X11 silent before, Wayland's plugin failed")
        << QStringList{} << ":9"
        << "wl-0" << false << QStringList{waylandFailed, fatal} << "DISPLAY ':9' does not answer"
        << QStringList{"wayland"} << QStringList{"DISPLAY ':9'"};
}

void TestCommandLine::unansweredDisplays() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, display);
    QFETCH(QString, waylandDisplay);
    QFETCH(bool, waylandSocket);
    QFETCH(QStringList, qtMessages);
    QFETCH(QString, unanswered);
    QFETCH(QStringList, answering);
    QFETCH(QStringList, silentBefore);

    const DisplayEnvironment environment{"", display.toStdString(), waylandDisplay.toStdString(),
                                         waylandSocket, "/run/user/0"};
    std::vector<std::string> messages;
    for (const QString& message : qtMessages)
        messages.push_back(message.toStdString());
    std::vector<std::string> silent;
    for (const QString& name : silentBefore)
        silent.push_back(name.toStdString());
    const auto answers = [&answering](std::string_view plugin) {
        return answering.contains(QString::fromUtf8(plugin.data(), qsizetype(plugin.size())));
    };
    const std::optional<std::string> found =
        App::unansweredDisplays(messages, readArguments(arguments), environment, answers, silent);
    QCOMPARE(found ? QString::fromStdString(*found) : QString(), unanswered);
}

void TestCommandLine::platformWithoutX11_data() {
    QTest::addColumn<QString>("platform");
    QTest::addColumn<bool>("namesX11");
    QTest::addColumn<QString>("rest");

    QTest::newRow("the program's own list") << "xcb;wayland" << true << "wayland";
    QTest::newRow("X11 alone") << "xcb" << true << "";
    // Options stay with their plugin; a name that only starts like it is another plugin.
    QTest::newRow("with options") << "wayland:opt;xcb:nograb;offscreen" << true
                                  << "wayland:opt;offscreen";
    QTest::newRow("no X11") << "xcbx;wayland-egl" << false << "xcbx;wayland-egl";
}

void TestCommandLine::platformWithoutX11() {
    QFETCH(QString, platform);
    QFETCH(bool, namesX11);
    QFETCH(QString, rest);

    QCOMPARE(App::namesPlugin(platform.toStdString(), "xcb"), namesX11);
    QCOMPARE(QString::fromStdString(App::withoutPlugin(platform.toStdString(), "xcb")), rest);
}

QTEST_APPLESS_MAIN(TestCommandLine)

#include "tst_command_line.moc"
