// The program as the screen-reader tests meet it: started like the real one, on the real
// desktop, but with two recorded printers in place of the installed ones, so the Print dialog
// has a printer list without a print service; with --no-printers as on a computer without
// any. --about-text prints the About dialog's text and ends. Nothing is ever printed from it.
#include "tests/support/recording_printer.h"
#include "ui/desktop/application_setup.h"
#include "ui/desktop/qt_desktop.h"
#include "ui/windows/about_text.h"
#include "ui/windows/frm_main.h"

#include <QApplication>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

int main(int argc, char** argv) {
    if (argc > 1 && std::string_view(argv[1]) == "--about-text") {
        std::cout << Gui::aboutText();
        return std::cout.flush() ? 0 : 1;
    }
    QApplication application(argc, argv);
    Gui::setUpApplication();
    Gui::QtDesktop desktop;
    const bool noPrinters = argc > 1 && std::string_view(argv[1]) == "--no-printers";
    TestSupport::RecordingPrinterList printers(
        noPrinters ? std::vector<std::string>{} : std::vector<std::string>{"Lab printer", "LabJet"},
        noPrinters ? -1 : 1);
    Gui::FrmMain frmMain(desktop);
    frmMain.setPrinters(printers);
    frmMain.show();
    return QApplication::exec();
}
