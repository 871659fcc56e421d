#pragma once

// The program's own command line, read before Qt sees it: --help and --version are answered
// without a window or a display, and anything that is neither ours nor one of Qt's options is
// refused in the GNU manner. Qt's options (-platform, -display, -style, ...) are left to Qt.
// --ph and the options that go with it ask for a recipe, answered without a window as well
// (app/recipe_answer.h). Plain C++, so it needs no display to run or to test.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace App {

enum class CommandLineRequest {
    Start,        // start the program (Qt reads its own options from the same arguments)
    ShowHelp,     // --help: usage summary on stdout, exit 0
    ShowVersion,  // --version: the name and the version on stdout, exit 0
    Refuse,       // a wrong command line: message on stderr, exit 2
    AnswerRecipe, // --ph ...: the list and the recipe as text, JSON or PDF, no window
};

enum class Refusal {
    None,
    UnknownOption,      // "--frobnicate", "-x"
    MissingValue,       // "-platform" as the last argument
    UnexpectedArgument, // an operand: the program opens no files
    RecipeWithoutPH,    // --concentration, --buffer, ... without --ph
    BothChoices,        // --buffer and --entry together
    BothOutputs,        // --json and --pdf together
};

// What --ph and its companions ask for. Values are kept as the texts given: they go through
// the same checks as text typed into the window's fields.
struct RecipeQuestion {
    std::optional<std::string> pH;
    std::optional<std::string> concentration;
    std::optional<std::string> volume;
    std::optional<std::string> buffer; // --buffer NAME: an entry by its name, any case
    std::optional<std::string> entry;  // --entry N: an entry by its position, from 1
    bool json = false;
    std::optional<std::string> pdf; // --pdf FILE
};

struct CommandLine {
    CommandLineRequest request = CommandLineRequest::Start;
    Refusal refusal = Refusal::None;
    // For Refuse: the argument as it was given.
    std::string offending;
    // Qt's -platform value, when one was given (the last one wins, as in Qt).
    std::string platform;
    // Whether Qt's -display option names an X display, and the one it names (the last one).
    bool displayGiven = false;
    std::string display;
    // For AnswerRecipe.
    RecipeQuestion recipe;
};

// arguments[0] is the program's name, as in argv.
CommandLine readCommandLine(const std::vector<std::string_view>& arguments);

// The exit statuses of the program, as its manual page lists them.
inline constexpr int exitSuccess = 0;
inline constexpr int exitNoDisplay = 1;
inline constexpr int exitUsage = 2;

std::string versionText();
std::string helpText();
// The recipe options' synopsis, as the usage message of a refused recipe question shows it.
std::string recipeUsageText();
// What a refused command line prints on stderr: the complaint and a hint to --help.
std::string refusalText(const CommandLine& commandLine);

} // namespace App
