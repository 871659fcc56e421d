#pragma once

// What a window asked of the X11 window manager, read back from the properties of its X window:
// the Motif hints (its functions and decorations), its type, its size limits, its state and the
// window it is transient for. What the window manager then draws is its own choice; these are
// the requests. Needs the xcb platform, as under an XSession.
//
//     const WindowHints hints = windowHints(dialog->winId());
//     QVERIFY(hints.read);
//     QVERIFY(!hints.asksForFunction(Motif::Close));

#include <QSize>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <qwindowdefs.h> // WId

namespace TestSupport {

namespace Motif {

// The bits of the functions part of _MOTIF_WM_HINTS.
enum Function : std::uint32_t {
    AllFunctions = 0x01, // with others set: all but those
    Resize = 0x02,
    Move = 0x04,
    Minimize = 0x08,
    Maximize = 0x10,
    Close = 0x20,
};

// The bits of its decorations part.
enum Decoration : std::uint32_t {
    AllDecorations = 0x01, // with others set: all but those
    Border = 0x02,
    ResizeHandles = 0x04,
    Title = 0x08,
    Menu = 0x10, // the window menu, the system menu
    MinimizeButton = 0x20,
    MaximizeButton = 0x40,
};

} // namespace Motif

struct WindowHints {
    bool read = false; // the X window's properties could be read

    // _MOTIF_WM_HINTS; a part left unset leaves the window manager its default, which is all.
    std::optional<std::uint32_t> functions;
    std::optional<std::uint32_t> decorations;
    // _NET_WM_WINDOW_TYPE and _NET_WM_STATE, as atom names, the most wanted type first.
    QStringList types;
    QStringList states;
    // WM_NORMAL_HINTS, and the X window's own size; device pixels.
    std::optional<QSize> minimumSize;
    std::optional<QSize> maximumSize;
    QSize size;
    // WM_TRANSIENT_FOR; 0 when unset.
    WId transientFor = 0;

    // Whether the window asked for the function or the decoration, as Motif reads the parts.
    bool asksForFunction(Motif::Function function) const;
    bool asksForDecoration(Motif::Decoration decoration) const;
};

WindowHints windowHints(WId window);

// Asks the window manager to activate the window, with the very message Qt sends for
// QWindow::requestActivate(); Qt reads it back too, as Qt's own request. For a request that
// arrives late, after the window was hidden.
void requestActivation(WId window);

} // namespace TestSupport
