#pragma once

// Keeps a fixed-size window whole where the program draws its own title bar.
//
// On Wayland the compositor leaves the title bar to the client, and Qt's own one offers a
// maximise button on every window, whatever its flags or its fixed size say. Its click asks
// the compositor to maximise; the compositor then insists on the screen's size, which the
// fixed-size window cannot take, and ends the connection, and with it the program.
//
// The request cannot be held back, so it is turned round instead: from the request to the
// compositor's answer the window may take the size it is given, and as soon as it is
// maximised it asks to be restored and becomes its fixed size again. The window shows
// maximised for a moment and then as before, with everything in it kept. Minimising and
// closing are left alone. X11 window managers honour the window's flags themselves, so there
// nothing is done.

class QWidget;

namespace Gui {

// Call once, before the window is first shown; does nothing but on Wayland.
void refuseMaximising(QWidget& window);

} // namespace Gui
