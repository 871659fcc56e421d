#pragma once

// What the Print dialog needs of the main window that opens it.

#include "number_format.h"

#include <cstdint>
#include <string>

namespace Printing {

class PrintHost {
public:
    virtual ~PrintHost() = default;
    // Prints the recipe in numCopies copies on the current printer; returns when all are printed.
    virtual void PrintRecipe(std::uint8_t numCopies) = 0;
    virtual void setMainEnabled(bool enabled) = 0;
    // A message box with an OK button; returns once the user has closed it.
    virtual void showMessage(const std::string& prompt) = 0;
    virtual NumberText::NumberFormat numberFormat() const = 0;
};

} // namespace Printing
