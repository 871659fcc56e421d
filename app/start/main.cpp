#include "app/answer/recipe_answer.h"
#include "app/answer/standard_output.h"
#include "app/start/before_start.h"
#include "app/start/command_line.h"
#include "app/start/gui_module.h"

#include <optional>
#include <string_view>
#include <vector>

int main(int argc, char** argv) {
    App::holdClosedStandardStreams();
    const App::CommandLine commandLine =
        App::readCommandLine(std::vector<std::string_view>(argv, argv + argc));
    // --ph ... or --list as text, JSON or CSV: answered here, with QtCore alone.
    if (commandLine.request == App::CommandLineRequest::AnswerRecipe && !commandLine.recipe.pdf) {
        return App::answerRecipeQuestion(commandLine.recipe);
    }
    // --help, --version, a wrong command line and a missing display need no window.
    if (const std::optional<int> status = App::answerBeforeStart(commandLine)) {
        return *status;
    }
    // The window, or --pdf's page.
    return App::runGuiModule(commandLine, argc, argv);
}
