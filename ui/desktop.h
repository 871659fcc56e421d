#pragma once

// The global effects the windows need of the desktop: the message box, the beep, the busy mouse
// pointer, the user's number marks and ending the program. The windows reach them only through
// this interface, so tests can record them instead of blocking on a modal box.

#include "entry_checks.h"
#include "number_format.h"

namespace Ui {

class Desktop : public EntryChecks::MessagePrompt {
public:
    // showMessage (from MessagePrompt): one prompt, an OK button, no icon, captioned with the
    // program's title; returns once the user has closed it.
    virtual void beep() = 0;
    // The busy pointer over the whole screen while true; the normal one again once false.
    virtual void setBusyPointer(bool busy) = 0;
    // The user's decimal and grouping marks, read afresh on every call.
    virtual NumberText::NumberFormat numberFormat() const = 0;
    // Ends the program at once: every window goes, hidden ones included.
    virtual void endProgram() = 0;
};

} // namespace Ui
