/*
 * Turns environment variables and the command line into a verdict on whether a display can be
 * found. ofThisProcess() takes a snapshot of the variables, and missingDisplay() judges from that
 * snapshot alone, without reading the environment itself. The platform list is first cut into
 * plugin names; one plugin whose display is there, or one that is neither X nor Wayland, is enough
 * to pass.
 */
#include "app/display_check.h"

#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <vector>

namespace App {

namespace {

std::string environmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

// Qt tries the plugins of a list such as "wayland;xcb" in turn; each may carry options after
// a colon ("xcb:nograb").
std::vector<std::string> pluginNames(std::string_view platform) {
    // "wayland;xcb:nograb" gives "wayland" and "xcb". At the last entry end is npos, so substr()
    // takes the whole rest and the view is then emptied, which ends the loop.
    std::vector<std::string> names;
    while (!platform.empty()) {
        const std::size_t end = platform.find(';');
        const std::string_view entry = platform.substr(0, end);
        names.emplace_back(entry.substr(0, entry.find(':')));
        platform = end == std::string_view::npos ? std::string_view() : platform.substr(end + 1);
    }
    return names;
}

bool isWayland(std::string_view plugin) {
    // A prefix test, so that variants such as "wayland-egl" count too.
    return plugin.starts_with("wayland");
}

} // namespace

DisplayEnvironment DisplayEnvironment::ofThisProcess() {
    DisplayEnvironment environment;
    environment.qpaPlatform = environmentValue("QT_QPA_PLATFORM");
    environment.display = environmentValue("DISPLAY");
    environment.waylandDisplay = environmentValue("WAYLAND_DISPLAY");
    const std::string runtimeDir = environmentValue("XDG_RUNTIME_DIR");
    // With an error_code, exists() reports a folder that cannot be examined as false instead of
    // throwing.
    std::error_code error;
    environment.defaultWaylandSocket =
        !runtimeDir.empty() && std::filesystem::exists(runtimeDir + "/wayland-0", error);
    return environment;
}

std::optional<std::string> missingDisplay(const CommandLine& commandLine,
                                          const DisplayEnvironment& environment) {
    // A display named on the command line counts as X even when DISPLAY is unset.
    const bool hasX = !environment.display.empty() || commandLine.displayGiven;
    const bool hasWayland = !environment.waylandDisplay.empty() || environment.defaultWaylandSocket;
    const std::string& platform =
        !commandLine.platform.empty() ? commandLine.platform : environment.qpaPlatform;
    // Qt's own choice, X or Wayland, whichever the session has.
    if (platform.empty()) {
        if (hasX || hasWayland) {
            return std::nullopt;
        }
        return "DISPLAY and WAYLAND_DISPLAY are not set";
    }
    // Both wishes are gathered before judging, since either plugin of the list may be the one that
    // starts.
    bool wantsX = false;
    bool wantsWayland = false;
    for (const std::string& plugin : pluginNames(platform)) {
        if (plugin == "xcb") {
            wantsX = true;
        } else if (isWayland(plugin)) {
            wantsWayland = true;
        } else {
            return std::nullopt; // offscreen, minimal, vnc, eglfs, ...: no display server needed
        }
    }
    if ((wantsX && hasX) || (wantsWayland && hasWayland)) {
        return std::nullopt;
    }
    if (wantsX && wantsWayland) {
        return "DISPLAY and WAYLAND_DISPLAY are not set";
    }
    if (wantsX) {
        return "DISPLAY is not set";
    }
    if (wantsWayland) {
        return "WAYLAND_DISPLAY is not set";
    }
    return std::nullopt; // an empty list: Qt falls back to its default
}

} // namespace App
