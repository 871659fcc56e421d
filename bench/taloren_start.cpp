// The program's start-up as app/start/main.cpp does it, with the first-frame probe watching.
#include "app/start/before_start.h"
#include "app/start/command_line.h"
#include "app/start/platform_start_guard.h"
#include "bench/first_frame_probe.h"
#include "ui/desktop/application_setup.h"
#include "ui/desktop/qt_desktop.h"
#include "ui/windows/frm_main.h"

#include <QApplication>
#include <string_view>
#include <vector>

int main(int argc, char** argv) {
    const App::CommandLine commandLine =
        App::readCommandLine(std::vector<std::string_view>(argv, argv + argc));
    if (const std::optional<int> status = App::answerBeforeStart(commandLine))
        return *status;
    App::choosePlatform(commandLine);
    App::PlatformStartGuard platformGuard(commandLine, argv);
    QApplication application(argc, argv);
    platformGuard.started();
    Bench::reportFirstFrame(application);
    Gui::setUpApplication();
    Gui::QtDesktop desktop;
    Gui::FrmMain frmMain(desktop);
    frmMain.show();
    return QApplication::exec();
}
