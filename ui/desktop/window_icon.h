#pragma once

#include <QIcon>

namespace Gui {

// The main window's own picture of a pocket calculator: 32 x 32 pixels in 16 colours, plus the
// same pixels enlarged two and three times for scaled screens, so it stays sharp there.
QIcon calculatorIcon();

} // namespace Gui
