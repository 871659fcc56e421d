#include "app/start/command_line.h"

#include "app/answer/printable_text.h"
#include "product_facts.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace App {

namespace {

// The option of the table with that name, or null.
template <typename Option, std::size_t size>
const Option* findNamed(const std::array<Option, size>& table, std::string_view name) {
    const auto found = std::ranges::find(table, name, &Option::name);
    return found == table.end() ? nullptr : &*found;
}

struct QtOption {
    std::string_view name; // without its leading dash
    bool takesValue;
};

// The options QGuiApplication, QApplication and the xcb platform read and take out of argv
// themselves. Qt accepts each with one dash or two.
constexpr std::array qtOptions{
    QtOption{"platform", true},        QtOption{"platformpluginpath", true},
    QtOption{"platformtheme", true},   QtOption{"plugin", true},
    QtOption{"qwindowgeometry", true}, QtOption{"qwindowtitle", true},
    QtOption{"qwindowicon", true},     QtOption{"geometry", true},
    QtOption{"title", true},           QtOption{"icon", true},
    QtOption{"display", true},         QtOption{"name", true},
    QtOption{"visual", true},          QtOption{"session", true},
    QtOption{"style", true},           QtOption{"stylesheet", true},
    QtOption{"reverse", false},        QtOption{"widgetcount", false},
    QtOption{"nograb", false},         QtOption{"dograb", false},
    QtOption{"sync", false},           QtOption{"testability", false},
    QtOption{"qmljsdebugger", false},
};

const QtOption* findQtOption(std::string_view name) {
    return findNamed(qtOptions, name);
}

struct RecipeValueOption {
    std::string_view name; // without its leading dashes
    std::optional<std::string> RecipeQuestion::*slot;
};

// The recipe options that take a value, and where it goes.
constexpr std::array recipeValueOptions{
    RecipeValueOption{"ph", &RecipeQuestion::pH},
    RecipeValueOption{"concentration", &RecipeQuestion::concentration},
    RecipeValueOption{"volume", &RecipeQuestion::volume},
    RecipeValueOption{"buffer", &RecipeQuestion::buffer},
    RecipeValueOption{"entry", &RecipeQuestion::entry},
    RecipeValueOption{"pdf", &RecipeQuestion::pdf},
    RecipeValueOption{"temperature", &RecipeQuestion::temperature},
    RecipeValueOption{"batch", &RecipeQuestion::batch},
};

std::optional<std::string>* recipeValueSlot(RecipeQuestion& recipe, std::string_view name) {
    const RecipeValueOption* option = findNamed(recipeValueOptions, name);
    return option != nullptr ? &(recipe.*option->slot) : nullptr;
}

struct RecipeFlagOption {
    std::string_view name; // without its leading dashes
    bool RecipeQuestion::*slot;
};

// The options without a value that ask for an answer, and what they set.
constexpr std::array recipeFlagOptions{
    RecipeFlagOption{"all", &RecipeQuestion::all},
    RecipeFlagOption{"json", &RecipeQuestion::json},
    RecipeFlagOption{"csv", &RecipeQuestion::csv},
    RecipeFlagOption{"list", &RecipeQuestion::list},
};

bool* recipeFlagSlot(RecipeQuestion& recipe, std::string_view name) {
    const RecipeFlagOption* option = findNamed(recipeFlagOptions, name);
    return option != nullptr ? &(recipe.*option->slot) : nullptr;
}

// The options that answer at once, whatever follows them.
struct AnswerOption {
    std::string_view name;
    CommandLineRequest request;
};

constexpr std::array answerOptions{
    AnswerOption{"help", CommandLineRequest::ShowHelp},
    AnswerOption{"version", CommandLineRequest::ShowVersion},
};

// Every long option of ours, in the order an ambiguous prefix lists them.
std::vector<std::string_view> longOptionNames() {
    std::vector<std::string_view> names;
    for (const RecipeValueOption& option : recipeValueOptions) {
        names.push_back(option.name);
    }
    for (const RecipeFlagOption& option : recipeFlagOptions) {
        names.push_back(option.name);
    }
    for (const AnswerOption& option : answerOptions) {
        names.push_back(option.name);
    }
    return names;
}

// The long options of ours a name given after "--" may stand for: the one it names in full,
// else every one it is a prefix of. Qt's own options are only ever taken in full, so an exact
// Qt name ("--platform") is none of ours.
std::vector<std::string_view> longOptionsNamed(std::string_view given) {
    const std::vector<std::string_view> names = longOptionNames();
    for (const std::string_view name : names) {
        if (name == given) {
            return {name};
        }
    }
    std::vector<std::string_view> candidates;
    if (given.empty() || findQtOption(given) != nullptr) {
        return candidates;
    }
    for (const std::string_view name : names) {
        if (name.starts_with(given)) {
            candidates.push_back(name);
        }
    }
    return candidates;
}

std::string dashed(std::string_view name) {
    return "--" + std::string(name);
}

CommandLine refuse(Refusal refusal, std::string_view argument,
                   std::vector<std::string> named = {}) {
    CommandLine refused;
    refused.request = CommandLineRequest::Refuse;
    refused.refusal = refusal;
    refused.offending = std::string(argument);
    refused.named = std::move(named);
    return refused;
}

// Whether each option of a group was given, by name, in the order a refusal names them.
struct GivenOption {
    std::string_view name;
    bool given;
};

// The first two options of the group that were given, when there are two.
std::optional<std::vector<std::string>> twoGiven(const std::vector<GivenOption>& group) {
    std::vector<std::string> given;
    for (const GivenOption& option : group) {
        if (option.given) {
            given.push_back(dashed(option.name));
        }
    }
    if (given.size() < 2) {
        return std::nullopt;
    }
    given.resize(2);
    return given;
}

// The refusal of a question whose options do not go together; empty when they do.
std::optional<CommandLine> refuseContradiction(const RecipeQuestion& recipe) {
    if (recipe.list) {
        // The table is the same whatever a recipe would be asked with.
        for (const GivenOption& option :
             {GivenOption{"ph", recipe.pH.has_value()},
              GivenOption{"concentration", recipe.concentration.has_value()},
              GivenOption{"volume", recipe.volume.has_value()},
              GivenOption{"buffer", recipe.buffer.has_value()},
              GivenOption{"entry", recipe.entry.has_value()}, GivenOption{"all", recipe.all},
              GivenOption{"pdf", recipe.pdf.has_value()},
              GivenOption{"temperature", recipe.temperature.has_value()},
              GivenOption{"batch", recipe.batch.has_value()}}) {
            if (option.given) {
                return refuse(Refusal::ListWithRecipe, "", {"--list", dashed(option.name)});
            }
        }
        if (const auto both = twoGiven({{"json", recipe.json}, {"csv", recipe.csv}})) {
            return refuse(Refusal::BothOutputs, "", *both);
        }
        return std::nullopt;
    }
    if (recipe.batch) {
        // Each row asks its own question; the options only say how to answer.
        for (const GivenOption& option :
             {GivenOption{"ph", recipe.pH.has_value()},
              GivenOption{"concentration", recipe.concentration.has_value()},
              GivenOption{"volume", recipe.volume.has_value()},
              GivenOption{"buffer", recipe.buffer.has_value()},
              GivenOption{"entry", recipe.entry.has_value()},
              GivenOption{"pdf", recipe.pdf.has_value()},
              GivenOption{"temperature", recipe.temperature.has_value()}}) {
            if (option.given) {
                return refuse(Refusal::BatchWithQuestion, "", {"--batch", dashed(option.name)});
            }
        }
        if (const auto both = twoGiven({{"json", recipe.json}, {"csv", recipe.csv}})) {
            return refuse(Refusal::BothOutputs, "", *both);
        }
        if (!recipe.json && !recipe.csv) {
            return refuse(Refusal::BatchWithoutFormat, "", {"--batch"});
        }
        return std::nullopt;
    }
    if (!recipe.pH) {
        return refuse(Refusal::RecipeWithoutPH, "");
    }
    if (const auto both = twoGiven({{"buffer", recipe.buffer.has_value()},
                                    {"entry", recipe.entry.has_value()},
                                    {"all", recipe.all}})) {
        return refuse(Refusal::BothChoices, "", *both);
    }
    if (const auto both = twoGiven(
            {{"json", recipe.json}, {"csv", recipe.csv}, {"pdf", recipe.pdf.has_value()}})) {
        return refuse(Refusal::BothOutputs, "", *both);
    }
    if (recipe.all && recipe.pdf) {
        return refuse(Refusal::AllAsPdf, "", {"--all", "--pdf"});
    }
    // The printed page is the window's, which knows no other temperature.
    if (recipe.temperature && recipe.pdf) {
        return refuse(Refusal::TemperatureAsPdf, "", {"--temperature", "--pdf"});
    }
    // An answer that consists of recipes promises their figures. Text and JSON without a chosen
    // entry give the list alone instead (app/answer/recipe_answer.h).
    std::vector<std::string> missing;
    for (const GivenOption& option :
         {GivenOption{"concentration", !recipe.concentration.has_value()},
          GivenOption{"volume", !recipe.volume.has_value()}}) {
        if (option.given) {
            missing.push_back(dashed(option.name));
        }
    }
    if (missing.empty()) {
        return std::nullopt;
    }
    for (const GivenOption& option :
         {GivenOption{"buffer", recipe.buffer.has_value()},
          GivenOption{"entry", recipe.entry.has_value()}, GivenOption{"all", recipe.all},
          GivenOption{"csv", recipe.csv}, GivenOption{"pdf", recipe.pdf.has_value()}}) {
        if (option.given) {
            missing.insert(missing.begin(), dashed(option.name));
            return refuse(Refusal::IncompleteRecipe, "", std::move(missing));
        }
    }
    return std::nullopt;
}

} // namespace

CommandLine readCommandLine(const std::vector<std::string_view>& arguments) {
    CommandLine result;
    bool recipeAsked = false;
    bool optionsEnded = false;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        // The program takes no file names or other operands, also none after "--".
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            return refuse(Refusal::UnexpectedArgument, argument);
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }

        // Our options, GNU style: two dashes, the name or a prefix that names one option
        // alone, the value joined by "=" or the next argument, whatever that starts with
        // ("--pdf --x.pdf" writes the file "--x.pdf"), as getopt_long takes it.
        if (argument.starts_with("--")) {
            const std::string_view rest = argument.substr(2);
            const std::size_t equals = rest.find('=');
            const bool joined = equals != std::string_view::npos;
            const std::vector<std::string_view> named = longOptionsNamed(rest.substr(0, equals));
            if (named.size() > 1) {
                std::vector<std::string> candidates;
                for (const std::string_view name : named) {
                    candidates.push_back(dashed(name));
                }
                return refuse(Refusal::AmbiguousOption, argument, std::move(candidates));
            }
            const std::string_view name = named.empty() ? std::string_view() : named.front();
            const AnswerOption* answerOption = findNamed(answerOptions, name);
            bool* flag = recipeFlagSlot(result.recipe, name);
            if (joined && (answerOption != nullptr || flag != nullptr)) {
                return refuse(Refusal::ValueNotAllowed, argument, {dashed(name)});
            }
            if (answerOption != nullptr) {
                CommandLine answer;
                answer.request = answerOption->request;
                return answer;
            }
            if (flag != nullptr) {
                *flag = true;
                recipeAsked = true;
                continue;
            }
            if (std::optional<std::string>* slot = recipeValueSlot(result.recipe, name)) {
                if (joined) {
                    *slot = std::string(rest.substr(equals + 1));
                } else if (i + 1 < arguments.size()) {
                    *slot = std::string(arguments[++i]);
                } else {
                    return refuse(Refusal::MissingValue, argument, {dashed(name)});
                }
                // An unset shell variable ("--ph $PH") is a mistake, not an untouched field.
                if ((*slot)->empty()) {
                    return refuse(Refusal::EmptyValue, argument, {dashed(name)});
                }
                recipeAsked = true;
                continue;
            }
        }

        std::string_view name = argument.substr(argument[1] == '-' ? 2 : 1);
        std::string_view inlineValue;
        bool hasInlineValue = false;
        // Qt reads "-style=fusion", "-stylesheet=file" and "-qmljsdebugger=..." joined.
        if (const std::size_t equals = name.find('='); equals != std::string_view::npos) {
            inlineValue = name.substr(equals + 1);
            name = name.substr(0, equals);
            hasInlineValue = true;
        }
        const QtOption* option = findQtOption(name);
        if (option == nullptr || (hasInlineValue && name != "style" && name != "stylesheet" &&
                                  name != "qmljsdebugger")) {
            return refuse(Refusal::UnknownOption, argument);
        }
        if (!option->takesValue || hasInlineValue) {
            continue;
        }
        if (i + 1 >= arguments.size()) {
            return refuse(Refusal::MissingValue, argument);
        }
        const std::string_view value = arguments[++i];
        if (name == "platform") {
            result.platform = std::string(value);
            result.platformArgument = i;
        } else if (name == "display") {
            result.displayGiven = true;
            result.display = std::string(value);
        }
    }
    if (recipeAsked) {
        if (std::optional<CommandLine> refused = refuseContradiction(result.recipe)) {
            return *std::move(refused);
        }
        result.request = CommandLineRequest::AnswerRecipe;
    }
    return result;
}

std::string versionText() {
    return std::string(Product::executable) + " " + Product::version + "\n";
}

std::string helpText() {
    const std::string program = Product::executable;
    return "Usage: " + program +
           " [OPTION]...\n"
           "  or:  " +
           program +
           " --ph PH [--concentration MM] [--volume ML]\n"
           "               [--buffer NAME | --entry N | --all] [--temperature C]\n"
           "               [--json | --csv | --pdf FILE]\n"
           "  or:  " +
           program + " --batch FILE [--all] (--csv | --json)\n" + "  or:  " + program +
           " --list [--json | --csv]\n" + Product::title +
           ": works out recipes for laboratory buffer solutions.\n"
           "With --ph it answers without a window, as the window would after the values were\n"
           "typed and each field left with Tab: the suitable buffers, closest first, and the\n"
           "recipe for the first of them.\n"
           "\n"
           "      --ph PH               the target pH (1 to 13)\n"
           "      --concentration MM    the buffer concentration in mM (1 to 250)\n"
           "      --volume ML           the final volume in ml (10 to 500)\n"
           "      --buffer NAME         the recipe for the buffer of that name in the list\n"
           "      --entry N             the recipe for the N-th entry of the list\n"
           "      --all                 the recipe for every entry of the list, in its order\n"
           "      --temperature C       for use at C \u00B0C (4 to 60): rank by the pKa there and\n"
           "                              add the pH to titrate to at 25 \u00B0C (not with --pdf)\n"
           "      --json                print it all as one JSON object\n"
           "      --csv                 print the recipes as CSV, a header and a row each\n"
           "      --pdf FILE            write the printed page as PDF to FILE (- for stdout)\n"
           "      --batch FILE          answer each row of the CSV file FILE (- for stdin) as a\n"
           "                              question; its header names the columns among pH,\n"
           "                              concentration_mM, volume_ml, buffer, entry and\n"
           "                              temperature_C\n"
           "      --list                print the buffer table: position, name, pKa, molar\n"
           "                              mass in g/mol, reagent and record number of each\n"
           "      --help                show this help and exit\n"
           "      --version             show the version and exit\n"
           "--help and --version answer whatever follows them. A long option may be shortened\n"
           "to a prefix that names it alone (--conc); \"--\" ends the options; of a repeated\n"
           "option the last counts. A recipe (--buffer, --entry, --all, --csv, --pdf) needs\n"
           "--concentration and --volume; without them --ph gives the list alone.\n"
           "\n"
           "With --temperature each pKa is moved from 25 \u00B0C by the van 't Hoff relation with\n"
           "the ionization enthalpy and heat-capacity change of Goldberg, Kishore and Lennen,\n"
           "J. Phys. Chem. Ref. Data 31 (2002) 231; a buffer titrated at 25 \u00B0C keeps its\n"
           "ratio of forms, so titrate to the target pH minus that shift. Ionic strength,\n"
           "activity and the titrant's own change are left out; buffers without data keep\n"
           "their 25 \u00B0C pKa, and the answer says so.\n"
           "\n"
           "Values are read in the locale's decimal and grouping marks (LC_ALL, LC_NUMERIC,\n"
           "LANG), as in the window; a value that reads otherwise than written (a skipped\n"
           "grouping mark, a rounding by the field) is noted on stderr. JSON and CSV write\n"
           "numbers with \".\" in every locale; the manual page lists their keys and columns.\n"
           "\n"
           "Qt's own options are accepted as well, among them:\n"
           "  -platform NAME            use the Qt platform plugin NAME (xcb, wayland, offscreen)\n"
           "  -display DISPLAY          use the X display DISPLAY\n"
           "  -style STYLE              use the widget style STYLE\n"
           "\n"
           "Examples:\n"
           "  " +
           program +
           " --ph 6.5 --concentration 50 --volume 100 --buffer MES\n"
           "  " +
           program +
           " --ph 6.5 --concentration 50 --volume 100 --entry 3 --pdf mes.pdf\n"
           "  " +
           program +
           " --ph 7 --concentration 50 --volume 100 --all --csv\n"
           "  " +
           program +
           " --batch plate.csv --csv > recipes.csv\n"
           "  " +
           program +
           " --list\n"
           "\n"
           "Exit status: 0 when the window was closed or the answer given; 1 when no display\n"
           "can be opened, a value (or a row of --batch) is refused, the list lacks the entry\n"
           "asked for, or the answer or the PDF cannot be written; 2 on a wrong command line\n"
           "(also an empty value, a recipe without its values, or options that exclude each\n"
           "other).\n";
}

std::string recipeUsageText() {
    const std::string program = Product::executable;
    return "Usage: " + program +
           " --ph PH [--concentration MM] [--volume ML] [--buffer NAME | --entry N | --all]\n"
           "       [--temperature C] [--json | --csv | --pdf FILE]\n"
           "  or:  " +
           program + " --batch FILE [--all] (--csv | --json)\n" + "  or:  " + program +
           " --list [--json | --csv]\n";
}

std::string refusalText(const CommandLine& commandLine) {
    const std::string program = Product::executable;
    const std::string offending = printableText(commandLine.offending);
    const std::vector<std::string>& named = commandLine.named;
    std::string complaint;
    std::string usage;
    switch (commandLine.refusal) {
    case Refusal::RecipeWithoutPH:
        complaint = "a recipe needs --ph";
        usage = recipeUsageText();
        break;
    case Refusal::BothChoices:
    case Refusal::BothOutputs:
    case Refusal::ListWithRecipe:
    case Refusal::AllAsPdf:
    case Refusal::TemperatureAsPdf:
        complaint = named.at(0) + " and " + named.at(1) + " cannot be used together";
        usage = recipeUsageText();
        break;
    case Refusal::MissingValue:
        // Ours are named in full, as a prefix may have stood for them; Qt's as given.
        complaint = "option '" + (named.empty() ? offending : named.front()) + "' requires a value";
        if (!named.empty()) {
            usage = recipeUsageText();
        }
        break;
    case Refusal::ValueNotAllowed:
        complaint = "option '" + named.at(0) + "' doesn't allow an argument";
        break;
    case Refusal::BatchWithQuestion:
        complaint = named.at(0) + " and " + named.at(1) +
                    " cannot be used together: each row asks its own question";
        usage = recipeUsageText();
        break;
    case Refusal::BatchWithoutFormat:
        complaint = "--batch answers as --csv or --json: give one of them";
        usage = recipeUsageText();
        break;
    case Refusal::IncompleteRecipe: {
        complaint = named.at(0) + " asks for a recipe, which needs --concentration and --volume;"
                                  " missing:";
        for (std::size_t i = 1; i < named.size(); ++i) {
            complaint += (i == 1 ? " " : ", ") + named[i];
        }
        usage = recipeUsageText();
        break;
    }
    case Refusal::EmptyValue:
        complaint = "option '" + named.at(0) + "' requires a value, not an empty one";
        usage = recipeUsageText();
        break;
    case Refusal::AmbiguousOption:
        complaint = "option '" + offending + "' is ambiguous; possibilities:";
        for (const std::string& name : named) {
            complaint += " '" + name + "'";
        }
        break;
    case Refusal::UnexpectedArgument:
        complaint = "unexpected argument '" + offending + "'";
        break;
    case Refusal::UnknownOption:
    case Refusal::None:
        complaint = "unknown option '" + offending + "'";
        break;
    }
    return program + ": " + complaint + "\n" + usage + "Try '" + program +
           " --help' for more information.\n";
}

} // namespace App
