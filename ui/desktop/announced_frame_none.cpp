#include "ui/desktop/announced_frame.h"

// Window systems whose frames Qt reports as soon as a window is framed announce nothing more.

namespace Gui {

QMargins announcedFrame(const QWindow&) {
    return {};
}

} // namespace Gui
