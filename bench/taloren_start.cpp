// The program's start-up as app/main.cpp does it, with the first-frame probe watching.
#include "application_setup.h"
#include "first_frame_probe.h"
#include "frm_main.h"
#include "qt_desktop.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    Bench::reportFirstFrame(application);
    Ui::setUpApplication();
    Ui::QtDesktop desktop;
    Ui::FrmMain frmMain(desktop);
    frmMain.show();
    return QApplication::exec();
}
