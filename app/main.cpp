#include "app/before_start.h"
#include "app/gui_module.h"
#include "app/recipe_answer.h"
#include "app/standard_output.h"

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
