#pragma once

#include <QFont>

namespace Gui {

// The font of the program's windows; every control inherits it. At this size the longest
// captions ("Concentration", "Suitable buffer components:") fit their designed widths.
QFont windowFont();

} // namespace Gui
