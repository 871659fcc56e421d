#include "ui/desktop/window_system_time.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>
// Last: Xlib's macros (None, Bool, ...) would clash with the names above.
#include <X11/Xlib.h>

namespace Gui {

namespace {

using Event = std::unique_ptr<xcb_generic_event_t, decltype(&std::free)>;

struct Disconnect {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};

} // namespace

std::optional<std::uint32_t> windowSystemTime() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 == nullptr || x11->connection() == nullptr) {
        return std::nullopt;
    }
    // The server tells its time only in events. On Qt's own connection Qt's reader would take
    // the event, so the question goes over a connection of its own to the same display.
    const char* display = x11->display() != nullptr ? DisplayString(x11->display()) : nullptr;
    int screenNumber = 0;
    const std::unique_ptr<xcb_connection_t, Disconnect> connection(
        xcb_connect(display, &screenNumber));
    if (xcb_connection_has_error(connection.get()) != 0) {
        return std::nullopt;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection.get()));
    for (int n = 0; n < screenNumber && screens.rem > 0; ++n) {
        xcb_screen_next(&screens);
    }
    if (screens.rem == 0) {
        return std::nullopt;
    }
    // A property change on a window of its own: the server stamps the notice with its time
    // as it carries the change out, after every input event it took before.
    const xcb_window_t window = xcb_generate_id(connection.get());
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection.get(), XCB_COPY_FROM_PARENT, window, screens.data->root, 0, 0, 1,
                      1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                      &events);
    xcb_change_property(connection.get(), XCB_PROP_MODE_APPEND, window, XCB_ATOM_WM_NAME,
                        XCB_ATOM_STRING, 8, 0, nullptr);
    xcb_flush(connection.get());
    while (true) {
        const Event event(xcb_wait_for_event(connection.get()), &std::free);
        if (!event || event->response_type == 0) {
            return std::nullopt; // the connection broke, or the server refused a request
        }
        if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
            return reinterpret_cast<const xcb_property_notify_event_t*>(event.get())->time;
        }
    }
}

} // namespace Gui
