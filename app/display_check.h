#pragma once

// Whether the platform Qt is going to start on has a display to open, decided from the command
// line and the environment before Qt is started: Qt's own answer to a missing display is a page
// of advice and an abort. Plain C++, so it can be tested with any environment.

#include "app/command_line.h"

#include <optional>
#include <string>

namespace App {

// What of the process's environment decides which display Qt opens.
struct DisplayEnvironment {
    std::string qpaPlatform;    // QT_QPA_PLATFORM
    std::string display;        // DISPLAY
    std::string waylandDisplay; // WAYLAND_DISPLAY
    // Whether a Wayland client finds the default socket ($XDG_RUNTIME_DIR/wayland-0) without
    // WAYLAND_DISPLAY.
    bool defaultWaylandSocket = false;

    static DisplayEnvironment ofThisProcess();
};

// Empty when Qt can try to open a display (or needs none, as the offscreen platform); otherwise
// what is missing, as in "DISPLAY and WAYLAND_DISPLAY are not set".
std::optional<std::string> missingDisplay(const CommandLine& commandLine,
                                          const DisplayEnvironment& environment);

} // namespace App
