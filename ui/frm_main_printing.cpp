// The main window's side of printing: File > Print, the Print dialog's host, and PrintRecipe.

#include "buffer_list.h"
#include "desktop.h"
#include "entry_checks.h"
#include "entry_line_edit.h"
#include "frm_main.h"
#include "frm_print.h"
#include "qt_printer.h"
#include "recipe_page.h"
#include "window_font.h"

namespace Ui {

namespace {

// The printout's beep, busy pointer and messages are the desktop's.
class DesktopFeedback final : public Printing::PrintFeedback {
public:
    explicit DesktopFeedback(Desktop& desktop) : desktop_(desktop) {}
    void beep() override { desktop_.beep(); }
    void setBusyPointer(bool busy) override { desktop_.setBusyPointer(busy); }
    void showMessage(const std::string& prompt) override { desktop_.showMessage(prompt); }

private:
    // Held by reference, so the desktop must outlive this object.
    Desktop& desktop_;
};

} // namespace

void FrmMain::PrintRecipe(std::uint8_t numCopies) {
    // Read once, so the three fields are parsed and the page is written with the same marks.
    const NumberText::NumberFormat marks = desktop_.numberFormat();
    const Printing::RecipeRequest request{EntryChecks::textToNumber(txtPH_->text(), marks),
                                          EntryChecks::textToNumber(txtConc_->text(), marks),
                                          EntryChecks::textToNumber(txtVolume_->text(), marks),
                                          lstBuffers_->selectedPosition()};
    // Lives only for this call; printRecipe gets it by reference and must not keep it past its
    // return.
    DesktopFeedback feedback(desktop_);
    Printing::printRecipe(request, numCopies, printers().current(), feedback, marks);
}

void FrmMain::setPrinters(Printing::PrinterList& printers) {
    // Keeps the caller's address without owning it, so the list must outlive its use here. Set
    // before the first print, it stops printers() from building the installed list.
    printers_ = &printers;
}

Printing::PrinterList& FrmMain::printers() {
    if (printers_ == nullptr) {
        // Asked for only at the first print, so the program starts without the print service.
        installedPrinters_ = std::make_unique<Printing::QtPrinterList>();
        // installedPrinters_ owns the list; printers_ is what later calls return, whichever way it
        // was set.
        printers_ = installedPrinters_.get();
    }
    return *printers_;
}

void FrmMain::filePrintClick() {
    // Built at the first click and reused afterwards, so the dialog is given the list that
    // printers() returns at that moment.
    if (!frmPrint_) {
        Printing::PrintHost& host = *this;
        frmPrint_ = std::make_unique<Printing::FrmPrint>(host, printers(), this);
        frmPrint_->setFont(windowFont());
    }
    // Repeated at each click, since the main window may have moved, and done before show() so the
    // dialog appears in place.
    centreOverMain(frmPrint_.get());
    frmPrint_->show();
    frmPrint_->raise();
    frmPrint_->activateWindow();
}

void FrmMain::setMainEnabled(bool enabled) {
    setEnabled(enabled);
}

void FrmMain::showMessage(const std::string& prompt) {
    desktop_.showMessage(prompt);
}

NumberText::NumberFormat FrmMain::numberFormat() const {
    return desktop_.numberFormat();
}

} // namespace Ui
