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
    // Draws ahead on the current printer what PrintRecipe would print now, while the Print dialog
    // shows; a host that draws nothing ahead does nothing.
    virtual void preparePrint() {}
    virtual void setMainEnabled(bool enabled) = 0;
};

} // namespace Gui
