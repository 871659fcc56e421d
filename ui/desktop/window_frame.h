#pragma once

// The frames the window manager puts around top-level windows, for placing windows by their
// outer edges, and keeping placed windows on the screen.

#include <QMargins>
#include <QPoint>
#include <QRect>

class QWidget;

namespace Gui {

// The frame around a window as the window system reports it now; none while the window manager
// has not framed it (never shown, or hidden again on some desktops). Read from the native
// window, since the widget's own copy is not renewed when a window manager starts after the
// window was shown.
QMargins frameMargins(const QWidget& window);

// Its frame, or while it has none, the frame of `framed`, which it will get alike.
QMargins expectedFrameMargins(const QWidget& window, const QWidget& framed);

// The window with its frame, in screen coordinates.
QRect outerGeometry(const QWidget& window);

// How far `outer` must move to lie inside `area`: nothing when it does, otherwise just enough.
// One larger than the area is put at the area's left or top edge, so its caption stays in reach.
QPoint shiftIntoArea(const QRect& outer, const QRect& area);

// Places a window about to be shown centred over `owner`, both with their frames (the window's
// as it is to get it), and inside the available area of the owner's screen.
void centreOver(QWidget& window, const QWidget& owner);

// Moves a window placed by the program just enough for it and its frame (as far as known) to
// lie inside the available area of its screen; a window that fits stays where it is.
void keepOnScreen(QWidget& window);

} // namespace Gui
