#include "app/before_start.h"
#include "app/platform_start_guard.h"
#include "app/recipe_answer.h"
#include "ui/desktop/application_setup.h"
#include "ui/desktop/qt_desktop.h"
#include "ui/windows/frm_main.h"

#include <QApplication>

int main(int argc, char** argv) {
    // --ph ... answers without a window, for text and JSON without starting Qt's GUI at all.
    if (const std::optional<int> status = App::answerRecipeQuestion(argc, argv)) {
        return *status;
    }
    // --help, --version, a wrong command line and a missing display need no window.
    if (const std::optional<int> status = App::answerBeforeStart(argc, argv)) {
        return *status;
    }
    App::PlatformStartGuard platformGuard;
    QApplication application(argc, argv);
    platformGuard.started();
    Gui::setUpApplication();
    Gui::QtDesktop desktop;
    Gui::FrmMain frmMain(desktop);
    frmMain.show();
    return QApplication::exec();
}
