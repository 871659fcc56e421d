#include "app/command_line.h"

#include "app/printable_text.h"
#include "product_facts.h"

#include <array>

namespace App {

namespace {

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
    for (const QtOption& option : qtOptions) {
        if (option.name == name) {
            return &option;
        }
    }
    return nullptr;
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
};

std::optional<std::string>* recipeValueSlot(RecipeQuestion& recipe, std::string_view name) {
    for (const RecipeValueOption& option : recipeValueOptions) {
        if (option.name == name) {
            return &(recipe.*option.slot);
        }
    }
    return nullptr;
}

CommandLine refuse(Refusal refusal, std::string_view argument) {
    CommandLine refused;
    refused.request = CommandLineRequest::Refuse;
    refused.refusal = refusal;
    refused.offending = std::string(argument);
    return refused;
}

} // namespace

CommandLine readCommandLine(const std::vector<std::string_view>& arguments) {
    CommandLine result;
    bool recipeAsked = false;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        // The program takes no file names or other operands.
        if (argument.size() < 2 || argument[0] != '-') {
            return refuse(Refusal::UnexpectedArgument, argument);
        }
        if (argument == "--help" || argument == "--version") {
            CommandLine answer;
            answer.request = argument == "--help" ? CommandLineRequest::ShowHelp
                                                  : CommandLineRequest::ShowVersion;
            return answer;
        }

        // The recipe options, GNU style: two dashes, the value joined by "=" or the next
        // argument. A next argument that is itself a long option is no value: "--ph --json"
        // lacks the pH rather than asking for the pH "--json".
        if (argument.starts_with("--")) {
            const std::string_view rest = argument.substr(2);
            const std::size_t equals = rest.find('=');
            const std::string_view name = rest.substr(0, equals);
            if (name == "json" && equals == std::string_view::npos) {
                result.recipe.json = true;
                recipeAsked = true;
                continue;
            }
            if (std::optional<std::string>* slot = recipeValueSlot(result.recipe, name)) {
                if (equals != std::string_view::npos) {
                    *slot = std::string(rest.substr(equals + 1));
                } else if (i + 1 < arguments.size() && !arguments[i + 1].starts_with("--")) {
                    *slot = std::string(arguments[++i]);
                } else {
                    return refuse(Refusal::MissingValue, argument);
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
        } else if (name == "display") {
            result.displayGiven = true;
            result.display = std::string(value);
        }
    }
    if (recipeAsked) {
        const RecipeQuestion& recipe = result.recipe;
        if (!recipe.pH) {
            return refuse(Refusal::RecipeWithoutPH, "");
        }
        if (recipe.buffer && recipe.entry) {
            return refuse(Refusal::BothChoices, "");
        }
        if (recipe.json && recipe.pdf) {
            return refuse(Refusal::BothOutputs, "");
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
           "               [--buffer NAME | --entry N] [--json | --pdf FILE]\n" +
           Product::title +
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
           "      --json                print it all as one JSON object\n"
           "      --pdf FILE            write the printed page as PDF to FILE (- for stdout)\n"
           "      --help                show this help and exit\n"
           "      --version             show the version and exit\n"
           "--help and --version answer whatever follows them.\n"
           "\n"
           "Values are read in the locale's decimal and grouping marks (LC_ALL, LC_NUMERIC,\n"
           "LANG), as in the window.\n"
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
           "\n"
           "Exit status: 0 when the window was closed or the answer given; 1 when no display\n"
           "can be opened, a value is refused, the list lacks the entry asked for, or the\n"
           "answer or the PDF cannot be written; 2 on a wrong command line.\n";
}

std::string recipeUsageText() {
    const std::string program = Product::executable;
    return "Usage: " + program +
           " --ph PH [--concentration MM] [--volume ML] [--buffer NAME | --entry N]\n"
           "       [--json | --pdf FILE]\n";
}

std::string refusalText(const CommandLine& commandLine) {
    const std::string program = Product::executable;
    const std::string offending = printableText(commandLine.offending);
    std::string complaint;
    std::string usage;
    switch (commandLine.refusal) {
    case Refusal::RecipeWithoutPH:
        complaint = "a recipe needs --ph";
        usage = recipeUsageText();
        break;
    case Refusal::BothChoices:
        complaint = "--buffer and --entry cannot be used together";
        usage = recipeUsageText();
        break;
    case Refusal::BothOutputs:
        complaint = "--json and --pdf cannot be used together";
        usage = recipeUsageText();
        break;
    case Refusal::MissingValue:
        complaint = "option '" + offending + "' requires a value";
        if (RecipeQuestion probe; commandLine.offending.starts_with("--") &&
                                  recipeValueSlot(probe, commandLine.offending.substr(2))) {
            usage = recipeUsageText();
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
