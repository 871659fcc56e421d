#pragma once

// The global effects the windows need of the desktop: the message box, the beep, the busy mouse
// pointer, the user's number marks and ending the program. The windows reach them only through
// this interface, so tests can record them instead of blocking on a modal box.

#include "entry/number_format.h"
#include "printing/recipe_page.h"

namespace Gui {

// showMessage (one prompt, an OK button, no icon, captioned with the program's title; returns
// once the user has closed it), beep and setBusyPointer come from the printout's feedback, which
// the entry checks' MessagePrompt is part of.
class Desktop : public Printing::PrintFeedback {
public:
    // The user's decimal and grouping marks, read afresh on every call.
    virtual NumberText::NumberFormat numberFormat() const = 0;
    // Ends the program at once: every window goes, hidden ones included.
    virtual void endProgram() = 0;
};

} // namespace Gui
