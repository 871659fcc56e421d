#include "app/answer/recipe_answer.h"
#include "app/answer/standard_output.h"
#include "app/start/before_start.h"
#include "app/start/gui_module.h"

#include <optional>

int main(int argc, char** argv) {
    App::holdClosedStandardStreams();
    // --ph ... as text or JSON: answered here, with QtCore alone.
    if (const std::optional<int> status = App::answerRecipeQuestion(argc, argv)) {
        return *status;
    }
    // --help, --version, a wrong command line and a missing display need no window.
    if (const std::optional<int> status = App::answerBeforeStart(argc, argv)) {
        return *status;
    }
    // The window, or --pdf's page.
    return App::runGuiModule(argc, argv);
}
