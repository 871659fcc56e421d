#pragma once

// The main window: the three entry fields, the list of suitable buffers, the recipe and the
// menus. Its handlers tie the keystroke filter and range checks (EntryChecks), the buffer
// search (BufferData) and the recipe (Recipe) to what the user does; the global effects go
// through the Desktop it is given.

#include "ui/windows/main_window_layout.h"
#include "ui/windows/print_host.h"

#include <QMainWindow>
#include <QPointer>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

class QAction;

namespace NumberText {
struct NumberFormat;
} // namespace NumberText

namespace Printing {
class PrinterList;
struct RecipeRequest;
} // namespace Printing

namespace Gui {

class Desktop;
class EntryLineEdit;
class FocusKeeper;
class FrmAbout;
class FrmPrint;

class FrmMain : public QMainWindow, private PrintHost {
    Q_OBJECT

public:
    // Fills the buffer table before anything can be shown.
    explicit FrmMain(Desktop& desktop, QWidget* parent = nullptr);
    ~FrmMain() override;

    // lblRecipe and txtRecipe from the three fields and the selected list entry.
    void calculateRecipe();

    // Places a dialog centred over this window by outer (frame) sizes: the left first, then
    // the top. Where that would put part of it off the screen, it moves just enough to lie on
    // the screen.
    void centreOverMain(QWidget* dialog);

    // Prints the recipe of the three fields and the selected entry on the current printer, one
    // document per copy; only beeps when there is nothing to print. The Print dialog calls it.
    void PrintRecipe(std::uint8_t numCopies) override;
    // The printers File > Print offers and prints on; the installed ones unless set before the
    // first File > Print.
    void setPrinters(Printing::PrinterList& printers);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Event handlers.
    void txtPHLostFocus();
    void txtConcLostFocus();
    void txtVolumeLostFocus();
    void lstBuffersEnter();
    void fileCloseClick();
    void helpAboutClick();
    void filePrintClick();

    // Centres the dialog over this window, then shows it in front with the focus.
    void showDialog(QWidget& dialog);

    // The Print dialog's host.
    void setMainEnabled(bool enabled) override;
    // What PrintRecipe would print now, drawn ahead on the current printer.
    void preparePrint() override;
    Printing::PrinterList& printers();
    // What PrintRecipe reads: the three fields' values and the selected list position.
    Printing::RecipeRequest recipeRequest(const NumberText::NumberFormat& marks) const;

    // What leaving an entry field does: its range check, for an accepted pH the list rebuilt,
    // then the recipe. False when the check refused the value.
    bool leaveField(EntryLineEdit& field);
    // The check of leaving the entry field that holds the focus, if its text changed since its
    // last check; false when it refused the value.
    bool checkFieldInUse();
    void rebuildBufferList();

    Desktop& desktop_;

    // The controls by their design names, made once by the layout.
    MainWindowControls controls_;
    QAction* filePrint_ = nullptr;

    std::unique_ptr<FrmAbout> frmAbout_; // created on first use
    std::unique_ptr<Printing::PrinterList> installedPrinters_;
    Printing::PrinterList* printers_ = nullptr;
    std::unique_ptr<FrmPrint> frmPrint_; // created on first use

    // Where the keyboard was before a dialog disabled the window: disabling clears the window's
    // focus and a field's selection, enabling gives both back.
    std::unique_ptr<FocusKeeper> focusKeeper_;
    // True while a field's range check runs; its message box and the focus it puts back on
    // the field are no leaving of any field.
    bool checking_ = false;
    // The entry field that got the focus and has not been left since; none otherwise.
    QPointer<EntryLineEdit> fieldInUse_;
    // Each entry field's text as its last check left it, or as the window opened with it.
    std::map<const EntryLineEdit*, std::string> checkedText_;
    // Set once the window was moved onto the screen with its frame known.
    bool placedOnScreen_ = false;
};

} // namespace Gui
