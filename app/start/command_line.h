#pragma once

// The program's own command line, read before Qt sees it: --help and --version are answered
// without a window or a display, and anything that is neither ours nor one of Qt's options is
// refused in the GNU manner ("--" ends the options, a long option may be shortened to any
// prefix that names it alone). Qt's options (-platform, -display, -style, ...) are left to Qt.
// --ph and the options that go with it ask for a recipe, --list for the buffer table, both
// answered without a window as well (app/answer/recipe_answer.h). Plain C++, so it needs no display
// to run or to test.

#include "app/answer/recipe_question.h"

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
    AnswerRecipe, // --ph ... or --list: the answer as text, JSON, CSV or PDF, no window
};

enum class Refusal {
    None,
    UnknownOption,      // "--frobnicate", "-x"
    AmbiguousOption,    // "--v": a prefix of --volume and --version alike
    MissingValue,       // "-platform" as the last argument
    ValueNotAllowed,    // "--json=1": an option without a value given one
    EmptyValue,         // "--ph ''": a value given as nothing, as an unset shell variable gives
    UnexpectedArgument, // an operand, also after "--": the program opens no files
    RecipeWithoutPH,    // --concentration, --buffer, ... without --ph
    BothChoices,        // two of --buffer, --entry and --all
    BothOutputs,        // two of --json, --csv and --pdf
    ListWithRecipe,     // --list with an option of a recipe (--ph, --entry, --pdf, ...)
    AllAsPdf,           // --all with --pdf: the printed page holds one recipe
    TemperatureAsPdf,   // --temperature with --pdf: the printed page is the window's, at 25 °C
    BatchWithQuestion,  // --batch with --ph, --list or another option its rows stand for
    BatchWithoutFormat, // --batch with neither --csv nor --json
    IncompleteRecipe,   // --entry, --csv, ... without --concentration or --volume
};

struct CommandLine {
    CommandLineRequest request = CommandLineRequest::Start;
    Refusal refusal = Refusal::None;
    // For Refuse: the argument as it was given.
    std::string offending;
    // For Refuse: the options an ambiguous one may stand for, or the two that exclude each
    // other, or the one whose value is missing, empty or not allowed; for IncompleteRecipe the
    // option that asks for the recipe, then the missing ones. In full ("--volume").
    std::vector<std::string> named;
    // Qt's -platform value, when one was given (the last one wins, as in Qt), and where it
    // stands in the arguments.
    std::string platform;
    std::size_t platformArgument = 0;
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
