// The part of the program that needs Qt's GUI, loaded by main() only when it is wanted
// (app/start/gui_module.h): the window, and the printed page as PDF.
#include "app/answer/recipe_pdf.h"
#include "app/start/before_start.h"
#include "app/start/command_line.h"
#include "app/start/gui_module.h"
#include "app/start/platform_start_guard.h"
#include "product_facts.h"
#include "ui/desktop/application_setup.h"
#include "ui/desktop/qt_desktop.h"
#include "ui/windows/frm_main.h"

#include <QApplication>
#include <string_view>
#include <vector>

extern "C" __attribute__((visibility("default"))) const char* const taloren_gui_version =
    Product::guiModuleMark;

extern "C" __attribute__((visibility("default"))) int taloren_gui_main(int argc, char** argv) {
    const std::vector<std::string_view> arguments(argv, argv + argc);
    const App::CommandLine commandLine = App::readCommandLine(arguments);
    if (commandLine.request == App::CommandLineRequest::AnswerRecipe) {
        return App::answerWithPdf(commandLine.recipe);
    }
    App::choosePlatform(commandLine);
    App::PlatformStartGuard platformGuard(commandLine, argv);
    QApplication application(argc, argv);
    platformGuard.started();
    Gui::setUpApplication();
    Gui::QtDesktop desktop;
    Gui::FrmMain frmMain(desktop);
    frmMain.show();
    return QApplication::exec();
}
