#pragma once

#include <string>

namespace Gui {

// The fixed text of the About dialog, every line ended by CR LF.
std::string aboutText();

} // namespace Gui
