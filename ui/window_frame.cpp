/*
 * Works out how thick a window's frame is and uses it to bring the window, frame included, into a
 * screen's available area. Margins come from Qt first and, for a visible native window where Qt
 * reports none, from the X server. keepOnScreen adds them to the client area, gets the shift each
 * axis needs, and moves the client area by that shift.
 */
#include "ui/window_frame.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace Gui {

namespace {

// The frame an X11 window manager announces on the window (_NET_FRAME_EXTENTS), in logical
// pixels; none elsewhere or when it announces none. Qt reads it only after the window was
// configured again, so for a while after a window manager started it knows no frame at all.
QMargins announcedFrame(const QWindow& window) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) {
        return {};
    }
    xcb_connection_t* connection = x11->connection();
    static constexpr char name[] = "_NET_FRAME_EXTENTS";
    // The argument 1 asks for the atom only if it exists, so an unknown name yields XCB_ATOM_NONE.
    // The caller owns xcb replies, hence std::free.
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, sizeof name - 1, name),
                              nullptr),
        &std::free);
    if (!atom || atom->atom == XCB_ATOM_NONE) {
        return {};
    }
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> extents(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0,
                                                static_cast<xcb_window_t>(window.winId()),
                                                atom->atom, XCB_ATOM_CARDINAL, 0, 4),
                               nullptr),
        &std::free);
    // Four 32-bit values make 16 bytes; with fewer, the reads below would run past the end.
    if (!extents || extents->format != 32 || xcb_get_property_value_length(extents.get()) != 16) {
        return {};
    }
    // QMargins takes left, top, right, bottom, hence the index order 0, 2, 1, 3 below.
    const auto* value = static_cast<const quint32*>(xcb_get_property_value(extents.get()));
    const double ratio = window.devicePixelRatio();
    // X11 counts device pixels: 45 at a ratio of 1.5 become 30 logical ones.
    const auto logical = [ratio](quint32 pixels) {
        return static_cast<int>(std::lround(pixels / ratio));
    };
    // Left, right, top, bottom.
    return {logical(value[0]), logical(value[2]), logical(value[1]), logical(value[3])};
}

} // namespace

QMargins frameMargins(const QWidget& window) {
    if (const QWindow* native = window.windowHandle()) {
        const QMargins known = native->frameMargins();
        return known.isNull() && native->isVisible() ? announcedFrame(*native) : known;
    }
    // QRect's right() and bottom() lie one short of the true edge in both rectangles, so the
    // differences below stay exact.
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
    // A span that fills or exceeds the area is aligned at its start, and any excess overhangs the
    // far end.
    if (length >= areaLength || start < areaStart) {
        return areaStart - start;
    }
    // Start 900, length 200, area 0 to 1000: overhang 100, shift -100.
    const int overhang = (start + length) - (areaStart + areaLength);
    return overhang > 0 ? -overhang : 0;
}

} // namespace

QPoint shiftIntoArea(const QRect& outer, const QRect& area) {
    return {shiftInto(outer.left(), outer.width(), area.left(), area.width()),
            shiftInto(outer.top(), outer.height(), area.top(), area.height())};
}

void keepOnScreen(QWidget& window) {
    const QRect outer = outerGeometry(window);
    // Null when the centre lies on no screen; the window's own screen then serves.
    const QScreen* screen = QGuiApplication::screenAt(outer.center());
    if (screen == nullptr) {
        screen = window.screen();
    }
    if (screen == nullptr) {
        return;
    }
    const QPoint shift = shiftIntoArea(outer, screen->availableGeometry());
    if (!shift.isNull()) {
        // setGeometry takes the client area; the frame moves along by the same amount.
        window.setGeometry(window.geometry().translated(shift));
    }
}

} // namespace Gui
