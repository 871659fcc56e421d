#include "ui/window_frame.h"

#include <QWidget>

namespace Gui {

QMargins frameMargins(const QWidget& window) {
    const QRect outer = window.frameGeometry();
    const QRect client = window.geometry();
    return {client.left() - outer.left(), client.top() - outer.top(),
            outer.right() - client.right(), outer.bottom() - client.bottom()};
}

QMargins expectedFrameMargins(const QWidget& window, const QWidget& framed) {
    const QMargins own = frameMargins(window);
    return own.isNull() ? frameMargins(framed) : own;
}

} // namespace Gui
