#pragma once

// The frame a window manager announces on a window itself, for the time Qt knows none yet: an
// X11 window manager's _NET_FRAME_EXTENTS, which Qt reads only once the window is configured
// again, so for a while after a window manager started Qt knows no frame at all. The one place
// tied to X11; other window systems build announced_frame_none.cpp instead.

#include <QMargins>

class QWindow;

namespace Gui {

// In logical pixels; none where the window system announces none.
QMargins announcedFrame(const QWindow& window);

} // namespace Gui
