// The program's start-up as app/start/main.cpp does it, with the first-frame probe watching.
#include "app/start/before_start.h"
#include "app/start/platform_start_guard.h"
#include "bench/first_frame_probe.h"
#include "ui/desktop/application_setup.h"
#include "ui/desktop/qt_desktop.h"
#include "ui/windows/frm_main.h"

#include <QApplication>

int main(int argc, char** argv) {
    if (const std::optional<int> status = App::answerBeforeStart(argc, argv))
        return *status;
    App::choosePlatform(argc, argv);
    App::PlatformStartGuard platformGuard(argc, argv);
    QApplication application(argc, argv);
    platformGuard.started();
    Bench::reportFirstFrame(application);
    Gui::setUpApplication();
    Gui::QtDesktop desktop;
    Gui::FrmMain frmMain(desktop);
    frmMain.show();
    return QApplication::exec();
}
