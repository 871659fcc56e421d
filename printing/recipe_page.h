#pragma once

// The printed recipe: one single-page document per copy on the current printer, worked out
// afresh from the entry values and the selected list position at the moment of the call.

#include "core/recipe.h"
#include "entry/entry_checks.h"
#include "printing/printer_device.h"

#include <cstdint>
#include <string>

namespace Printing {

// What the printout needs of the desktop besides the printer: the message box (showMessage, from
// MessagePrompt), the beep and the busy pointer. The desktop adapter implements it.
class PrintFeedback : public EntryChecks::MessagePrompt {
public:
    virtual void beep() = 0;
    // The busy pointer over the whole screen while true; the normal one again once false. The
    // user's clicks and keys of the busy time act neither then nor afterwards.
    virtual void setBusyPointer(bool busy) = 0;
    // Called between two copies: the windows repaint and the desktop gets its answers (the
    // window manager's ping), while the user's keys and clicks do nothing.
    virtual void betweenCopies() {}
};

// The values PrintRecipe reads from the main window: the three entry values (0 for an empty
// field) and the selected list position (-1 for none).
struct RecipeRequest {
    double pH = 0.0;
    double concentration = 0.0;
    double volume = 0.0;
    int position = -1;
};

struct Margins {
    std::int16_t left = 0;   // the text lines
    std::int16_t indent = 0; // the Dissolve, titrant and make-up lines
};

// 20 spaces, and 5 more, in the printer's font as it stands.
Margins measureMargins(const PrinterDevice& printer);

// The document's name for the printing service: its title line, "MES buffer recipe".
std::string documentName(const BufferData::BufferRecord& record);

// Lines 1 to 22 of one document, without its EndDoc, named by documentName. Sets the page's
// fonts as it goes.
void printRecipePage(PrinterDevice& printer, const Recipe::Figures& figures, const Margins& margins,
                     const NumberText::NumberFormat& marks);

// Beeps and prints nothing without a selected entry or with a value of 0. Otherwise measures the
// margins once, then prints numCopies documents with the busy pointer up meanwhile (also for 0
// copies). A document the printing service refuses ends the run: no further copies, the normal
// pointer back, and a message naming the printer, the reason and how many copies the service
// took before.
void printRecipe(const RecipeRequest& request, std::uint8_t numCopies, PrinterDevice& printer,
                 PrintFeedback& feedback, const NumberText::NumberFormat& marks);

// Draws the first document of printRecipe for the same request ahead on the printer
// (PrinterDevice::drawAhead), so that the print itself only hands it over; nothing where
// printRecipe would only beep. Changes nothing that printRecipe then prints.
void drawRecipeAhead(const RecipeRequest& request, PrinterDevice& printer,
                     const NumberText::NumberFormat& marks);

} // namespace Printing
