#include "ui/desktop/window_frame.h"

#include "ui/desktop/announced_frame.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace Gui {

QMargins frameMargins(const QWidget& window) {
    if (const QWindow* native = window.windowHandle()) {
        const QMargins known = native->frameMargins();
        return known.isNull() && native->isVisible() ? announcedFrame(*native) : known;
    }
    const QRect outer = window.frameGeometry();
    const QRect client = window.geometry();
    return {client.left() - outer.left(), client.top() - outer.top(),
            outer.right() - client.right(), outer.bottom() - client.bottom()};
}

QMargins expectedFrameMargins(const QWidget& window, const QWidget& framed) {
    const QMargins own = frameMargins(window);
    return own.isNull() ? frameMargins(framed) : own;
}

QRect outerGeometry(const QWidget& window) {
    return window.geometry().marginsAdded(frameMargins(window));
}

namespace {

// The shift along one axis for the span start..start+length within areaStart..areaStart+areaLength.
int shiftInto(int start, int length, int areaStart, int areaLength) {
    if (length >= areaLength || start < areaStart) {
        return areaStart - start;
    }
    const int overhang = (start + length) - (areaStart + areaLength);
    return overhang > 0 ? -overhang : 0;
}

} // namespace

QPoint shiftIntoArea(const QRect& outer, const QRect& area) {
    return {shiftInto(outer.left(), outer.width(), area.left(), area.width()),
            shiftInto(outer.top(), outer.height(), area.top(), area.height())};
}

void centreOver(QWidget& window, const QWidget& owner) {
    const QMargins frame = expectedFrameMargins(window, owner);
    QRect outer(QPoint(), window.size().grownBy(frame));
    outer.moveCenter(outerGeometry(owner).center());
    if (const QScreen* screen = owner.screen()) {
        outer.translate(shiftIntoArea(outer, screen->availableGeometry()));
    }
    // By its client area: a window manager puts a window it has not framed yet by that anyway.
    window.setGeometry(QRect(outer.topLeft() + QPoint(frame.left(), frame.top()), window.size()));
}

void keepOnScreen(QWidget& window) {
    const QRect outer = outerGeometry(window);
    const QScreen* screen = QGuiApplication::screenAt(outer.center());
    if (screen == nullptr) {
        screen = window.screen();
    }
    if (screen == nullptr) {
        return;
    }
    const QPoint shift = shiftIntoArea(outer, screen->availableGeometry());
    if (!shift.isNull()) {
        window.setGeometry(window.geometry().translated(shift));
    }
}

} // namespace Gui
