#include "app/command_line.h"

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
    return result;
}

std::string versionText() {
    return std::string(Product::executable) + " " + Product::version + "\n";
}

std::string helpText() {
    const std::string program = Product::executable;
    return "Usage: " + program + " [OPTION]...\n" + Product::title +
           ": works out recipes for laboratory buffer solutions.\n"
           "\n"
           "      --help         show this help and exit\n"
           "      --version      show the version and exit\n"
           "\n"
           "Qt's own options are accepted as well, among them:\n"
           "  -platform NAME     use the Qt platform plugin NAME (xcb, wayland, offscreen)\n"
           "  -display DISPLAY   use the X display DISPLAY\n"
           "  -style STYLE       use the widget style STYLE\n"
           "\n"
           "Exit status: 0 when the window was closed, 1 when no display can be opened,\n"
           "2 on a wrong command line.\n";
}

std::string refusalText(const CommandLine& commandLine) {
    const std::string program = Product::executable;
    std::string complaint;
    switch (commandLine.refusal) {
    case Refusal::MissingValue:
        complaint = "option '" + commandLine.offending + "' requires a value";
        break;
    case Refusal::UnexpectedArgument:
        complaint = "unexpected argument '" + commandLine.offending + "'";
        break;
    case Refusal::UnknownOption:
    case Refusal::None:
        complaint = "unknown option '" + commandLine.offending + "'";
        break;
    }
    return program + ": " + complaint + "\nTry '" + program + " --help' for more information.\n";
}

} // namespace App
