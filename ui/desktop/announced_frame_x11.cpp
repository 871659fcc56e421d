#include "entry/round_half_even.h"
#include "ui/desktop/announced_frame.h"

#include <QGuiApplication>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace Gui {

QMargins announcedFrame(const QWindow& window) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) {
        return {};
    }
    xcb_connection_t* connection = x11->connection();
    static constexpr char name[] = "_NET_FRAME_EXTENTS";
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
    if (!extents || extents->format != 32 || xcb_get_property_value_length(extents.get()) != 16) {
        return {};
    }
    const auto* value = static_cast<const quint32*>(xcb_get_property_value(extents.get()));
    const double ratio = window.devicePixelRatio();
    const auto logical = [ratio](quint32 pixels) {
        return static_cast<int>(NumberText::roundHalfEven(pixels / ratio));
    };
    // Left, right, top, bottom.
    return {logical(value[0]), logical(value[2]), logical(value[1]), logical(value[3])};
}

} // namespace Gui
