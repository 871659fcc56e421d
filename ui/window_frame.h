#pragma once

// The frames the window manager puts around top-level windows, for placing windows by their
// outer edges.

#include <QMargins>

class QWidget;

namespace Gui {

// The frame around a window; none while the window manager has not framed it (never shown,
// or hidden again on some desktops).
QMargins frameMargins(const QWidget& window);

// Its frame, or while it has none, the frame of `framed`, which it will get alike.
QMargins expectedFrameMargins(const QWidget& window, const QWidget& framed);

} // namespace Gui
