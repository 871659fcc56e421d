#pragma once

namespace Ui {

// The caption of the main window and of every message box.
inline constexpr const char* programTitle = "Taloren Morvane";

} // namespace Ui
