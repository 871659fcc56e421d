#include "app/before_start.h"
#include "app/platform_start_guard.h"
#include "ui/desktop/application_setup.h"
#include "ui/desktop/qt_desktop.h"
#include "ui/windows/frm_main.h"

#include <QApplication>

int main(int argc, char** argv) {
    // --help, --version, a wrong command line and a missing display need no window.
    if (const std::optional<int> status = App::answerBeforeStart(argc, argv)) {
        return *status;
    }
    App::choosePlatform(argc, argv);
    App::PlatformStartGuard platformGuard(argc, argv);
    QApplication application(argc, argv);
    platformGuard.started();
    Gui::setUpApplication();
    Gui::QtDesktop desktop;
    Gui::FrmMain frmMain(desktop);
    frmMain.show();
    return QApplication::exec();
}
