// The program as the screen-reader test meets it: started like the real one, on the real
// desktop, but with two recorded printers in place of the installed ones, so the Print dialog
// has a printer list without a print service. Nothing is ever printed from it.
#include "tests/support/recording_printer.h"
#include "ui/desktop/application_setup.h"
#include "ui/desktop/qt_desktop.h"
#include "ui/windows/frm_main.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    Gui::setUpApplication();
    Gui::QtDesktop desktop;
    TestSupport::RecordingPrinterList printers({"Lab printer", "LabJet"}, 1);
    Gui::FrmMain frmMain(desktop);
    frmMain.setPrinters(printers);
    frmMain.show();
    frmMain.activateWindow(); // the test's X server has no window manager to do it
    return QApplication::exec();
}
