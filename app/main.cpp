#include "application_setup.h"
#include "frm_main.h"
#include "qt_desktop.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    Ui::setUpApplication();
    Ui::QtDesktop desktop;
    Ui::FrmMain frmMain(desktop);
    frmMain.show();
    return QApplication::exec();
}
