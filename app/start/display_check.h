#pragma once

// Whether the platform Qt is going to start on has a display to open, decided from the command
// line and the environment before Qt is started: Qt's own answer to a missing display is a page
// of advice and an abort. Plain C++, so it can be tested with any environment.

#include "app/start/command_line.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace App {

// What of the process's environment decides which display Qt opens.
struct DisplayEnvironment {
    std::string qpaPlatform;    // QT_QPA_PLATFORM
    std::string display;        // DISPLAY
    std::string waylandDisplay; // WAYLAND_DISPLAY
    // Whether a Wayland client finds the default socket ($XDG_RUNTIME_DIR/wayland-0) without
    // WAYLAND_DISPLAY.
    bool defaultWaylandSocket = false;
    std::string runtimeDir; // XDG_RUNTIME_DIR

    static DisplayEnvironment ofThisProcess();
};

// Empty when Qt can try to open a display (or needs none, as the offscreen platform); otherwise
// what is missing, as in "DISPLAY and WAYLAND_DISPLAY are not set".
std::optional<std::string> missingDisplay(const CommandLine& commandLine,
                                          const DisplayEnvironment& environment);

// The platform the program starts on where the user chose none: "xcb" in a session that offers
// X11 (DISPLAY, or -display), so that windows are placed where the program puts them; beside
// Wayland "xcb;wayland", so that Wayland is taken where DISPLAY names an X server that does not
// answer (a display named with -display stays the only one tried); empty where Qt's own choice
// stands. A platform chosen with -platform or QT_QPA_PLATFORM is always kept.
std::optional<std::string> preferredPlatform(const CommandLine& commandLine,
                                             const DisplayEnvironment& environment);

// The display a platform plugin ("xcb", "wayland", "wayland-egl") opens, named as the user gave
// it: "-display 'host:1'", "DISPLAY ':0'", "WAYLAND_DISPLAY 'wayland-1'" or the default Wayland
// socket; empty when none was given, or the plugin opens no display server.
std::string displayName(std::string_view plugin, const CommandLine& commandLine,
                        const DisplayEnvironment& environment);

// Whether a list of platform plugins such as "xcb;wayland" names `plugin`, and the list without
// it (each other entry kept with its options, as "wayland:options").
bool namesPlugin(std::string_view platform, std::string_view plugin);
std::string withoutPlugin(std::string_view platform, std::string_view plugin);

// Whether the display a plugin ("xcb", "wayland") opens answers when asked directly.
using DisplayAnswers = std::function<bool(std::string_view plugin)>;

// Read from Qt's messages when no platform plugin could be started: the displays that did not
// answer, as in "DISPLAY ':4711' does not answer", after those found silent before Qt was
// started (`silentBefore`, named as displayName() names them). A plugin that Qt could not start
// though its display answers failed by itself: where it is the first Qt tried, the result is
// empty, as it is when the first plugin was not found at all or a plugin named no display; then
// the plugin, the loader or Qt's own messages say best what went wrong.
std::optional<std::string> unansweredDisplays(const std::vector<std::string>& qtMessages,
                                              const CommandLine& commandLine,
                                              const DisplayEnvironment& environment,
                                              const DisplayAnswers& answers,
                                              std::vector<std::string> silentBefore = {});

// The first plugin of the X11 or Wayland kind that Qt's messages say could not be started,
// though it was found; empty when there is none.
std::string pluginNotStarted(const std::vector<std::string>& qtMessages);

} // namespace App
