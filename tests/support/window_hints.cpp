/*
 * Talks to the X server over Qt's own xcb connection, so a QGuiApplication must exist first.
 * windowHints asks for the window's geometry and then for one property after another, turns names
 * into atoms and atoms back into names on the way, and fills a WindowHints whose parts stay at
 * their defaults where a property is unset. requestActivation goes the other way and sends a
 * message to the root window. Without an X11 connection neither sends anything.
 */
#include "tests/support/window_hints.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>
#include <xcb/xcb.h>

namespace TestSupport {

namespace {

// xcb hands over each reply as malloc'ed memory that the caller must release with free.
template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

// The 0 lets the server create an atom that does not exist yet, so NONE comes back only when the
// request fails.
xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    const Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(
            connection,
            xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
            nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

QString atomName(xcb_connection_t* connection, xcb_atom_t atom) {
    const Reply<xcb_get_atom_name_reply_t> reply(
        xcb_get_atom_name_reply(connection, xcb_get_atom_name(connection, atom), nullptr),
        &std::free);
    if (!reply) {
        return {};
    }
    // The name is not null-terminated, so its length has to go along.
    return QString::fromLatin1(xcb_get_atom_name_name(reply.get()),
                               xcb_get_atom_name_name_length(reply.get()));
}

// The 32-bit items of a property of any type; none when it is unset.
std::vector<std::uint32_t> property(xcb_connection_t* connection, xcb_window_t window,
                                    xcb_atom_t name) {
    // The 64 counts 32-bit units, so at most 64 items are read and a longer property is cut off
    // there.
    const Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(
            connection,
            xcb_get_property(connection, 0, window, name, XCB_GET_PROPERTY_TYPE_ANY, 0, 64),
            nullptr),
        &std::free);
    if (!reply || reply->format != 32) {
        return {};
    }
    const auto* items = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    // The length is in bytes: 20 bytes give 5 items.
    return {items, items + xcb_get_property_value_length(reply.get()) / 4};
}

QStringList atomNames(xcb_connection_t* connection, const std::vector<std::uint32_t>& atoms) {
    QStringList names;
    for (std::uint32_t item : atoms) {
        names << atomName(connection, item);
    }
    return names;
}

// A part that was not given asks for everything. 0x21 is all but Close, so Close gives false and
// Resize true; 0x06 names Resize and Move, so Close gives false.
bool asks(const std::optional<std::uint32_t>& part, std::uint32_t bit) {
    if (!part) {
        return true;
    }
    // The "all" bit, the same in both parts, turns the others into exceptions.
    return (*part & Motif::AllFunctions) != 0 ? (*part & bit) == 0 : (*part & bit) != 0;
}

} // namespace

bool WindowHints::asksForFunction(Motif::Function function) const {
    return asks(functions, function);
}

bool WindowHints::asksForDecoration(Motif::Decoration decoration) const {
    return asks(decorations, decoration);
}

WindowHints windowHints(WId id) {
    WindowHints hints;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) {
        return hints;
    }
    xcb_connection_t* connection = x11->connection();
    const auto window = static_cast<xcb_window_t>(id);
    // Whatever Qt still holds back is sent first, so the properties are the latest asked for.
    xcb_flush(connection);

    // The geometry reply doubles as the test that the window exists: without it, read stays false
    // and the properties are not asked for.
    const Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr),
        &std::free);
    if (!geometry) {
        return hints;
    }
    hints.read = true;
    hints.size = QSize(geometry->width, geometry->height);

    // Flags, functions, decorations, input mode, status.
    const std::vector<std::uint32_t> motif =
        property(connection, window, atom(connection, "_MOTIF_WM_HINTS"));
    constexpr std::uint32_t givesFunctions = 1u << 0;
    constexpr std::uint32_t givesDecorations = 1u << 1;
    // A part counts only if its flag is set: flags of 2 leave functions empty even when motif[1]
    // holds a value.
    if (motif.size() >= 3) {
        if (motif[0] & givesFunctions) {
            hints.functions = motif[1];
        }
        if (motif[0] & givesDecorations) {
            hints.decorations = motif[2];
        }
    }
    hints.types = atomNames(connection,
                            property(connection, window, atom(connection, "_NET_WM_WINDOW_TYPE")));
    hints.states =
        atomNames(connection, property(connection, window, atom(connection, "_NET_WM_STATE")));

    // WM_SIZE_HINTS: flags, x, y, width, height, minimum width and height, maximum width and
    // height, ...; the flags say which are given.
    constexpr std::uint32_t givesMinimum = 1u << 4;
    constexpr std::uint32_t givesMaximum = 1u << 5;
    const std::vector<std::uint32_t> size = property(connection, window, XCB_ATOM_WM_NORMAL_HINTS);
    // The highest index used is 8, so a shorter property is skipped whole.
    if (size.size() >= 9) {
        if (size[0] & givesMinimum) {
            hints.minimumSize = QSize(static_cast<int>(size[5]), static_cast<int>(size[6]));
        }
        if (size[0] & givesMaximum) {
            hints.maximumSize = QSize(static_cast<int>(size[7]), static_cast<int>(size[8]));
        }
    }

    const std::vector<std::uint32_t> transient =
        property(connection, window, XCB_ATOM_WM_TRANSIENT_FOR);
    if (!transient.empty()) {
        hints.transientFor = transient[0];
    }
    return hints;
}

void requestActivation(WId id) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) {
        return;
    }
    xcb_connection_t* connection = x11->connection();
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = static_cast<xcb_window_t>(id);
    request.type = atom(connection, "_NET_ACTIVE_WINDOW");
    request.data.data32[0] = 1; // from an application
    request.data.data32[1] = XCB_CURRENT_TIME;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    // The event goes to the root window with the redirect mask, which is how a window manager
    // receives requests about other clients' windows; request.window names the one meant.
    xcb_send_event(connection, 0, screen->root,
                   XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&request));
    // xcb_send_event only queues the event; the flush sends it without waiting for another
    // request.
    xcb_flush(connection);
}

} // namespace TestSupport
