#pragma once

// Whether a display server answers, asked with a connection of the program's own before Qt
// opens it: Qt's X11 plugin waits for ever for a server that accepts the connection and never
// answers (a stopped X server, a silent listener on its port), and takes a plugin that cannot
// be loaded for a display that does not answer. Plain C++ over POSIX.

#include "app/start/display_check.h"

#include <chrono>
#include <optional>
#include <string>

namespace App {

// How long the program waits for an X server's answer; the manual page states it.
inline constexpr std::chrono::seconds xServerAnswerBound{5};

// Whether the X server `name` (as -display gives it; empty for DISPLAY's) answers the start of
// a connection within `bound`. Empty where it cannot be asked: libxcb cannot be loaded. libxcb is
// opened for this alone, so that a library preloaded in its place is met only by Qt's plugin.
std::optional<bool> xServerAnswers(const std::string& name, std::chrono::milliseconds bound);

// Whether a compositor listens on the Wayland socket the environment names (WAYLAND_DISPLAY, or
// the default socket), which is all a Wayland client is told before it speaks. It never waits.
bool waylandCompositorListens(const DisplayEnvironment& environment);

} // namespace App
