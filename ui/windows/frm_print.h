#pragma once

// The Print dialog: the printer to print on and the number of copies. An owned dialog of the
// main window, which it disables and enables through the host; hidden, never destroyed, between
// uses.

#include "ui/windows/owned_dialog.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace Printing {
class PrinterList;
} // namespace Printing

namespace Gui {

class Desktop;
class PrintHost;

class FrmPrint final : public OwnedDialog {
    Q_OBJECT

public:
    // owner: the main window, or none; the host's setMainEnabled enables and disables it.
    FrmPrint(Desktop& desktop, PrintHost& host, Printing::PrinterList& printers,
             QWidget* owner = nullptr);

    // Fills the printer list afresh and selects the current printer's entry.
    void refreshPrinters();

    // Esc, and a close request from the window manager, act as Cancel.
    void reject() override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void activateIfPending();
    void activated();
    // This showing's Activate, if it has not run yet.
    void runPendingActivate();
    bool listHoldsFocus() const;
    void printerClicked(int position);
    void prepareCurrentPrinter();
    void printClicked();
    void cancelClicked();

    Desktop& desktop_;
    PrintHost& host_;
    Printing::PrinterList& printers_;
    QLabel* lblPrinterName_;
    QComboBox* cmbPrinter_;
    QLabel* lblCopies_;
    QLineEdit* txtCopies_;
    QPushButton* cmdCancel_;
    QPushButton* cmdPrint_;
    // Set when shown; the first activation after that is the dialog's Activate. Later ones, such
    // as the return from a message box, are not.
    bool activatePending_ = false;
    // While the copies go out, events other than the user's input are handled between them;
    // nothing that reaches the dialog that way may start a print or change the printer.
    bool printing_ = false;
    // From the showing until its Activate has run: the printer list's GotFocus waits for it.
    bool showing_ = false;
};

} // namespace Gui
