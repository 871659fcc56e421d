#pragma once

// What the program sets once for all its windows, right after the QApplication exists and
// before the first window is built.

namespace Gui {

// The window font becomes the application's, the style defers work the start does not need,
// and the windows are tied to the program's launcher entry.
void setUpApplication();

} // namespace Gui
