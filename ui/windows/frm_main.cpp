#include "ui/windows/frm_main.h"

#include "core/buffer_search.h"
#include "core/recipe.h"
#include "entry/entry_checks.h"
#include "entry/entry_fields.h"
#include "printing/printer_list.h"
#include "printing/qt_printer.h"
#include "printing/recipe_page.h"
#include "product_facts.h"
#include "ui/access/accessible_text.h"
#include "ui/access/spoken_text.h"
#include "ui/controls/buffer_entry_text.h"
#include "ui/controls/buffer_list.h"
#include "ui/controls/entry_line_edit.h"
#include "ui/controls/line_breaks.h"
#include "ui/controls/main_menu_bar.h"
#include "ui/desktop/desktop.h"
#include "ui/desktop/fixed_size_window.h"
#include "ui/desktop/twips.h"
#include "ui/desktop/window_font.h"
#include "ui/desktop/window_frame.h"
#include "ui/desktop/window_icon.h"
#include "ui/windows/focus_keeper.h"
#include "ui/windows/frm_about.h"
#include "ui/windows/frm_print.h"
#include "ui/windows/main_window_layout.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QScreen>
#include <QSignalBlocker>
#include <QWindow>
#include <initializer_list>

namespace Gui {

FrmMain::FrmMain(Desktop& desktop, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint),
      desktop_(desktop) {
    // Initialize: the table is complete before any input can reach the search.
    BufferData::loadBufferTable();

    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QString::fromUtf8(Product::title));
    setWindowIcon(calculatorIcon());
    setFont(windowFont());

    controls_ = createMainWindowControls(*this, desktop_);
    setMenuBar(new MainMenuBar(this));
    const MainWindowMenus menus = createMainWindowMenus(*menuBar());
    filePrint_ = menus.filePrint;
    placeMainWindow(*this);
    keepOnScreen(*this);
    refuseMaximising(*this);

    connect(menus.filePrint, &QAction::triggered, this, &FrmMain::filePrintClick);
    connect(menus.fileClose, &QAction::triggered, this, &FrmMain::fileCloseClick);
    connect(menus.helpAbout, &QAction::triggered, this, &FrmMain::helpAboutClick);

    // Connected ahead of the fields' own handlers: a check that refuses the value puts the
    // focus back, and with it the field is in use again.
    for (EntryLineEdit* field : {controls_.txtPH, controls_.txtConc, controls_.txtVolume}) {
        checkedText_[field] = field->text();
        connect(field, &EntryLineEdit::gotFocus, this, [this, field] { fieldInUse_ = field; });
        connect(field, &EntryLineEdit::lostFocus, this, [this, field] {
            if (fieldInUse_ == field) {
                fieldInUse_ = nullptr;
            }
        });
    }
    connect(controls_.txtPH, &EntryLineEdit::lostFocus, this, &FrmMain::txtPHLostFocus);
    connect(controls_.txtConc, &EntryLineEdit::lostFocus, this, &FrmMain::txtConcLostFocus);
    connect(controls_.txtVolume, &EntryLineEdit::lostFocus, this, &FrmMain::txtVolumeLostFocus);
    // Click: the selection changes by mouse, by keys or because the program sets it.
    connect(controls_.lstBuffers, &QListWidget::itemSelectionChanged, this,
            &FrmMain::calculateRecipe);
    connect(controls_.lstBuffers, &BufferList::enterPressed, this, &FrmMain::lstBuffersEnter);
    focusKeeper_ = std::make_unique<FocusKeeper>(*this);

    controls_.txtPH->setFocus();
}

FrmMain::~FrmMain() {
    // The dialog enables this window as it goes, so it must go while this window is whole.
    frmAbout_.reset();
    frmPrint_.reset();
    // The focus still moves while the controls are destroyed; no handler of this window may
    // run once it is half gone.
    focusKeeper_.reset();
    const std::initializer_list<QObject*> controls{controls_.txtPH, controls_.txtConc,
                                                   controls_.txtVolume, controls_.lstBuffers};
    for (QObject* control : controls) {
        control->disconnect(this);
    }
}

void FrmMain::calculateRecipe() {
    const NumberText::NumberFormat marks = desktop_.numberFormat();
    const double pH = EntryChecks::textToNumber(controls_.txtPH->text(), marks);
    const double concentration = EntryChecks::textToNumber(controls_.txtConc->text(), marks);
    const double volume = EntryChecks::textToNumber(controls_.txtVolume->text(), marks);
    const int position = controls_.lstBuffers->selectedPosition();
    const Recipe::Display recipe =
        Recipe::recipeDisplay(pH, concentration, volume, position, marks);
    controls_.lblRecipe->setText(QString::fromStdString(recipe.caption));
    controls_.txtRecipe->setPlainText(withLineBreaks(recipe.text));
    // A screen reader hears the steps with the selected entry, without leaving the list.
    nameAfterCaption(*controls_.txtRecipe, *controls_.lblRecipe);
    describeSelectedEntry(*controls_.lstBuffers,
                          QString::fromStdString(spokenRecipeSteps(recipe.steps)));
}

void FrmMain::centreOverMain(QWidget* dialog) {
    const QRect main = outerGeometry(*this);
    const QMargins frame = expectedFrameMargins(*dialog, *this);
    const QSize outer = dialog->size().grownBy(frame);
    // In twips, with real arithmetic, as designed.
    using Twips::fromPixels;
    const double left =
        fromPixels(main.left()) + (fromPixels(main.width()) - fromPixels(outer.width())) / 2;
    const double top =
        fromPixels(main.top()) + (fromPixels(main.height()) - fromPixels(outer.height())) / 2;
    // Placed by its client area: X11 window managers put a window whose frame is not known yet
    // by its client area anyway, so a frame position would come out shifted by the frame.
    QRect outerPlace(QPoint(Twips::toPixels(left), Twips::toPixels(top)), outer);
    // Where the main window lies near a screen edge, the dialog may not overhang it.
    if (const QScreen* area = screen()) {
        outerPlace.translate(shiftIntoArea(outerPlace, area->availableGeometry()));
    }
    const int clientLeft = outerPlace.left() + frame.left();
    const int clientTop = outerPlace.top() + frame.top();
    dialog->setGeometry(QRect(QPoint(clientLeft, dialog->geometry().top()), dialog->size()));
    dialog->setGeometry(QRect(QPoint(clientLeft, clientTop), dialog->size()));
}

void FrmMain::closeEvent(QCloseEvent* event) {
    event->accept();
    desktop_.endProgram();
}

void FrmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!placedOnScreen_ && windowHandle()) {
        windowHandle()->installEventFilter(this);
    }
}

bool FrmMain::eventFilter(QObject* watched, QEvent* event) {
    // The window manager's frame is known once the window is first exposed; with it the window
    // may need to move a little further to lie on the screen. Only this once: afterwards the
    // window stays wherever the user puts it.
    if (watched == windowHandle() && event->type() == QEvent::Expose && !placedOnScreen_ &&
        windowHandle()->isExposed()) {
        placedOnScreen_ = true;
        windowHandle()->removeEventFilter(this);
        keepOnScreen(*this);
    }
    return QMainWindow::eventFilter(watched, event);
}

void FrmMain::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::EnabledChange && isEnabled() && focusKeeper_) {
        focusKeeper_->giveBack();
    }
}

bool FrmMain::leaveField(EntryLineEdit& field) {
    const struct {
        const EntryLineEdit* field;
        EntryChecks::FieldRule rule;
    } ranges[] = {{controls_.txtPH, EntryChecks::pHField},
                  {controls_.txtConc, EntryChecks::concentrationField},
                  {controls_.txtVolume, EntryChecks::volumeField}};
    bool accepted = true;
    for (const auto& range : ranges) {
        if (range.field == &field) {
            const QScopedValueRollback checking(checking_, true);
            accepted = EntryChecks::validateEntry(field, range.rule.min, range.rule.max,
                                                  desktop_.numberFormat(), desktop_);
        }
    }
    // Only the pH acts on the result; the other two go on alike either way.
    if (accepted && &field == controls_.txtPH) {
        rebuildBufferList();
    }
    calculateRecipe();
    checkedText_[&field] = field.text();
    return accepted;
}

void FrmMain::txtPHLostFocus() {
    if (!checking_) {
        leaveField(*controls_.txtPH);
    }
}

void FrmMain::txtConcLostFocus() {
    if (!checking_) {
        leaveField(*controls_.txtConc);
    }
}

void FrmMain::txtVolumeLostFocus() {
    if (!checking_) {
        leaveField(*controls_.txtVolume);
    }
}

void FrmMain::rebuildBufferList() {
    {
        // Removing the entries is no Click.
        const QSignalBlocker quiet(controls_.lstBuffers);
        controls_.lstBuffers->clear();
    }
    const NumberText::NumberFormat marks = desktop_.numberFormat();
    BufferData::findSuitableBuffers(EntryChecks::textToNumber(controls_.txtPH->text(), marks));
    if (BufferData::suitableCount > 0) {
        for (int rank = 1; rank <= BufferData::suitableCount; ++rank) {
            const auto& record = BufferData::buffers[BufferData::suitableIndex[rank]];
            auto* entry =
                new QListWidgetItem(QString::fromStdString(bufferEntryText(record, marks)));
            setSpokenName(*entry, QString::fromStdString(spokenEntryName(record, marks)));
            controls_.lstBuffers->addItem(entry);
        }
        controls_.lstBuffers->setEnabled(true);
        controls_.lstBuffers->setCurrentRow(0); // raises Click, and so calculateRecipe, right here
    } else {
        auto* none = new QListWidgetItem(QString::fromUtf8(noSuitableBuffersText));
        none->setFlags(Qt::ItemIsEnabled); // never selectable
        controls_.lstBuffers->addItem(none);
        controls_.lstBuffers->setEnabled(false);
    }
}

void FrmMain::lstBuffersEnter() {
    controls_.txtPH->setFocus();
}

void FrmMain::fileCloseClick() {
    desktop_.endProgram();
}

void FrmMain::helpAboutClick() {
    if (!frmAbout_) {
        frmAbout_ = std::make_unique<FrmAbout>(*this);
    }
    showDialog(*frmAbout_);
}

void FrmMain::showDialog(QWidget& dialog) {
    centreOverMain(&dialog);
    dialog.show();
    dialog.raise(); // the dialog asks for the keyboard itself once it is on the screen
}

// Printing: File > Print, the Print dialog's host, and PrintRecipe.

void FrmMain::PrintRecipe(std::uint8_t numCopies) {
    const NumberText::NumberFormat marks = desktop_.numberFormat();
    Printing::printRecipe(recipeRequest(marks), numCopies, printers().current(), desktop_, marks);
}

void FrmMain::preparePrint() {
    // The page the fields give now; the print lays it out again from the fields as they are at
    // the click and hands over the drawing only if the two are the same.
    const NumberText::NumberFormat marks = desktop_.numberFormat();
    Printing::drawRecipeAhead(recipeRequest(marks), printers().current(), marks);
}

Printing::RecipeRequest FrmMain::recipeRequest(const NumberText::NumberFormat& marks) const {
    return {EntryChecks::textToNumber(controls_.txtPH->text(), marks),
            EntryChecks::textToNumber(controls_.txtConc->text(), marks),
            EntryChecks::textToNumber(controls_.txtVolume->text(), marks),
            controls_.lstBuffers->selectedPosition()};
}

void FrmMain::setPrinters(Printing::PrinterList& printers) {
    printers_ = &printers;
}

Printing::PrinterList& FrmMain::printers() {
    if (printers_ == nullptr) {
        // Asked for only at the first print, so the program starts without the print service.
        installedPrinters_ = std::make_unique<Printing::QtPrinterList>();
        printers_ = installedPrinters_.get();
    }
    return *printers_;
}

bool FrmMain::checkFieldInUse() {
    // The field still holding the focus has not been left, so a value typed there is unchecked
    // yet: it gets the check of leaving it, and for the pH the new list, so the screen shows
    // what will print. A field whose text is the one its last check left (or the one it started
    // with) has nothing unchecked; checking it again would rebuild the list over the entry the
    // user chose.
    if (fieldInUse_ == nullptr || fieldInUse_->text() == checkedText_[fieldInUse_]) {
        return true;
    }
    return leaveField(*fieldInUse_);
}

void FrmMain::filePrintClick() {
    if (!checkFieldInUse()) {
        return;
    }
    if (!frmPrint_) {
        PrintHost& host = *this;
        frmPrint_ = std::make_unique<FrmPrint>(desktop_, host, printers(), this);
        frmPrint_->setFont(windowFont());
    }
    showDialog(*frmPrint_);
}

void FrmMain::setMainEnabled(bool enabled) {
    setEnabled(enabled);
}

} // namespace Gui
