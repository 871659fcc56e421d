#pragma once

// What the Print dialog needs of the main window that opens it. Its messages and the user's
// number marks come from the desktop.

#include <cstdint>

namespace Gui {

class PrintHost {
public:
    virtual ~PrintHost() = default;
    // Prints the recipe in numCopies copies on the current printer; returns when all are printed.
    virtual void PrintRecipe(std::uint8_t numCopies) = 0;
    virtual void setMainEnabled(bool enabled) = 0;
};

} // namespace Gui
