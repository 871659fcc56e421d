#include "ui/windows/frm_print.h"

#include "entry/copies_entry.h"
#include "printing/printer_list.h"
#include "ui/access/accessible_combo_box.h"
#include "ui/access/accessible_text.h"
#include "ui/controls/copies_line_edit.h"
#include "ui/desktop/desktop.h"
#include "ui/desktop/twips.h"
#include "ui/windows/print_host.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <optional>

namespace Gui {

FrmPrint::FrmPrint(Desktop& desktop, PrintHost& host, Printing::PrinterList& printers,
                   QWidget* owner)
    : OwnedDialog(owner, [&host](bool enabled) { host.setMainEnabled(enabled); }),
      desktop_(desktop), host_(host), printers_(printers),
      lblPrinterName_(new QLabel(QStringLiteral("Printer"), this)),
      cmbPrinter_(new QComboBox(this)), lblCopies_(new QLabel(QStringLiteral("Copies"), this)),
      txtCopies_(new CopiesLineEdit(QStringLiteral("1"), this)),
      cmdCancel_(new QPushButton(QStringLiteral("Cancel"), this)),
      cmdPrint_(new QPushButton(QStringLiteral("Print"), this)) {
    setObjectName(QStringLiteral("frmPrint"));
    setWindowTitle(QStringLiteral("Print Buffer Recipe"));
    setFixedSize(Twips::toPixels(4515, 1125));

    lblPrinterName_->setObjectName(QStringLiteral("lblPrinterName"));
    lblPrinterName_->setAlignment(Qt::AlignRight | Qt::AlignTop);
    Twips::place(*lblPrinterName_, -60, 225, 975, 255);

    cmbPrinter_->setObjectName(QStringLiteral("cmbPrinter"));
    // A drop-down combo with an edit part whose text is never read: typing there must neither add
    // an entry nor pick one by its text, which QComboBox does on the edit part's signals, so they
    // are silenced. Choosing from the list and the arrow keys do not go through them.
    cmbPrinter_->setEditable(true);
    cmbPrinter_->setInsertPolicy(QComboBox::NoInsert);
    cmbPrinter_->setCompleter(nullptr);
    cmbPrinter_->lineEdit()->blockSignals(true);
    Twips::place(*cmbPrinter_, 1020, 165, 3315, 315);

    lblCopies_->setObjectName(QStringLiteral("lblCopies"));
    lblCopies_->setAlignment(Qt::AlignRight | Qt::AlignTop);
    Twips::place(*lblCopies_, 300, 660, 615, 255);

    txtCopies_->setObjectName(QStringLiteral("txtCopies"));
    txtCopies_->setAlignment(Qt::AlignRight);
    txtCopies_->setMaxLength(3);
    Twips::place(*txtCopies_, 1020, 600, 615, 315);

    cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
    Twips::place(*cmdCancel_, 2160, 600, 1035, 375);

    cmdPrint_->setObjectName(QStringLiteral("cmdPrint"));
    cmdPrint_->setDefault(true);
    Twips::place(*cmdPrint_, 3300, 600, 1035, 375);

    // The captions name their fields for screen readers; they have no access keys.
    lblPrinterName_->setBuddy(cmbPrinter_);
    lblCopies_->setBuddy(txtCopies_);
    nameAfterCaption(*cmbPrinter_, *lblPrinterName_);
    nameAfterCaption(*txtCopies_, *lblCopies_);
    keepAccessibleName(*cmbPrinter_); // not named by the current printer

    setTabOrder(cmbPrinter_, txtCopies_);
    setTabOrder(txtCopies_, cmdCancel_);
    setTabOrder(cmdCancel_, cmdPrint_);

    cmbPrinter_->installEventFilter(this);
    connect(cmbPrinter_, &QComboBox::activated, this, &FrmPrint::printerClicked);
    connect(cmdPrint_, &QPushButton::clicked, this, &FrmPrint::printClicked);
    connect(cmdCancel_, &QPushButton::clicked, this, &FrmPrint::cancelClicked);
}

void FrmPrint::refreshPrinters() {
    if (printing_) {
        return; // the printer being printed on stays
    }
    printers_.readInstalled();
    const int count = printers_.count();
    if (count == 0) {
        desktop_.showMessage("No Printer installed to this computer");
        hide(); // enables the main window
    }
    cmbPrinter_->clear();
    int selected = -1;
    for (int n = 0; n < count; ++n) {
        const std::string name = printers_.deviceName(n);
        cmbPrinter_->addItem(QString::fromStdString(name));
        if (name == printers_.current().deviceName()) {
            selected = n;
            cmbPrinter_->setCurrentIndex(n);
            printerClicked(n);
        }
    }
    // Adding the first entry selects it on its own; with no current printer in the list nothing
    // is to stand selected.
    if (selected < 0) {
        cmbPrinter_->setCurrentIndex(-1);
    }
}

void FrmPrint::reject() {
    cancelClicked();
}

void FrmPrint::showEvent(QShowEvent* event) {
    activatePending_ = true;
    showing_ = true;
    // Every showing starts on the printer list, as the first one does, wherever the focus was
    // when the dialog was last hidden. Qt hands the focus to it again as the window shows, before
    // the activation: that is the list's GotFocus of this showing, and it follows Activate.
    cmbPrinter_->setFocus(Qt::OtherFocusReason);
    OwnedDialog::showEvent(event);
    // The platform's activation normally follows the show, but a window shown again while it
    // still holds the platform's focus gets none; the queued call stands in for it then, and
    // only then: on a busy machine it runs before the window manager has even mapped the dialog.
    QMetaObject::invokeMethod(this, &FrmPrint::activateIfPending, Qt::QueuedConnection);
}

void FrmPrint::hideEvent(QHideEvent* event) {
    OwnedDialog::hideEvent(event);
    // Printed or cancelled; a minimised dialog still stands to print.
    if (!event->spontaneous()) {
        printers_.current().forgetDrawnAhead(); // what the showing drew ahead
    }
}

bool FrmPrint::event(QEvent* event) {
    const bool handled = OwnedDialog::event(event);
    if (event->type() == QEvent::WindowActivate) {
        activateIfPending();
    }
    return handled;
}

void FrmPrint::activateIfPending() {
    if (isVisible() && QGuiApplication::focusWindow() == windowHandle()) {
        runPendingActivate();
    }
}

void FrmPrint::runPendingActivate() {
    if (activatePending_) {
        activatePending_ = false;
        activated();
    }
}

bool FrmPrint::eventFilter(QObject* watched, QEvent* event) {
    if (watched == cmbPrinter_ && event->type() == QEvent::FocusIn && !showing_) {
        // The list's GotFocus: reached by Tab or a click. Focus that only comes back with the
        // window, or from the list's own drop-down, is no new visit; the focus a showing brings
        // is run by Activate.
        const auto reason = static_cast<const QFocusEvent&>(*event).reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            refreshPrinters();
        }
    }
    return OwnedDialog::eventFilter(watched, event);
}

void FrmPrint::activated() {
    // The showing lasts until Activate is done: no GotFocus of the list runs inside it, also not
    // from the event loop of the no-printer message.
    holdOwner(); // also when the activation came without a WindowActivate
    txtCopies_->setText(QStringLiteral("1"));
    refreshPrinters();
    showing_ = false;
    // Then the list's GotFocus that came with the showing; none once the no-printer message
    // has hidden the dialog.
    if (isVisible() && listHoldsFocus()) {
        refreshPrinters();
    }
}

bool FrmPrint::listHoldsFocus() const {
    const QWidget* focus = focusWidget();
    return focus == cmbPrinter_ || focus == cmbPrinter_->lineEdit();
}

void FrmPrint::printerClicked(int position) {
    if (printing_) {
        return;
    }
    printers_.makeCurrent(position);
    // The printer is made ready, and the page drawn on it, while the user still reads the dialog
    // (once the events due now are handled), so that Print does not wait for the printing
    // service's answers about the printer nor for the drawing.
    QMetaObject::invokeMethod(this, &FrmPrint::prepareCurrentPrinter, Qt::QueuedConnection);
}

void FrmPrint::prepareCurrentPrinter() {
    // Not for a dialog hidden meanwhile (printed, cancelled), and not between the copies of a
    // print: the printer being printed on is ready already.
    if (isVisible() && !printing_) {
        printers_.prepareCurrent();
        host_.preparePrint();
    }
}

void FrmPrint::printClicked() {
    if (printing_) {
        return;
    }
    // A click that comes before the showing's activation (the window manager is slow to hand
    // the dialog the focus) finds the showing begun as Activate begins it: copies "1" rather
    // than the last showing's count, the main window disabled, the printer list read afresh.
    runPendingActivate();
    if (!isVisible()) {
        return; // the no-printer message has hidden it
    }
    const auto copies =
        EntryChecks::copiesToPrint(txtCopies_->text().toStdString(), desktop_.numberFormat());
    if (!copies) {
        desktop_.showMessage("At most " + std::to_string(EntryChecks::mostCopies) +
                             " copies can be printed at a time.");
        txtCopies_->setFocus(Qt::OtherFocusReason);
        txtCopies_->selectAll();
        return;
    }
    printing_ = true;
    host_.PrintRecipe(*copies);
    printing_ = false;
    hide(); // enables the main window
}

void FrmPrint::cancelClicked() {
    if (printing_) {
        return;
    }
    hide(); // enables the main window
}

} // namespace Gui
