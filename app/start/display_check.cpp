#include "app/start/display_check.h"

#include "app/answer/printable_text.h"

#include <algorithm>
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
    return plugin.starts_with("wayland");
}

// Qt's words for a plugin that is not there, and for one that is but could not start.
constexpr std::string_view notFound = "Could not find the Qt platform plugin \"";
constexpr std::string_view notStarted = "Could not load the Qt platform plugin \"";

// The plugin a message of Qt's names, after one of the beginnings above.
std::string_view namedPlugin(std::string_view message, std::string_view start) {
    const std::string_view rest = message.substr(start.size());
    return rest.substr(0, rest.find('"'));
}

} // namespace

DisplayEnvironment DisplayEnvironment::ofThisProcess() {
    DisplayEnvironment environment;
    environment.qpaPlatform = environmentValue("QT_QPA_PLATFORM");
    environment.display = environmentValue("DISPLAY");
    environment.waylandDisplay = environmentValue("WAYLAND_DISPLAY");
    environment.runtimeDir = environmentValue("XDG_RUNTIME_DIR");
    std::error_code error;
    environment.defaultWaylandSocket =
        !environment.runtimeDir.empty() &&
        std::filesystem::exists(environment.runtimeDir + "/wayland-0", error);
    return environment;
}

std::optional<std::string> missingDisplay(const CommandLine& commandLine,
                                          const DisplayEnvironment& environment) {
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

std::optional<std::string> preferredPlatform(const CommandLine& commandLine,
                                             const DisplayEnvironment& environment) {
    if (!commandLine.platform.empty() || !environment.qpaPlatform.empty()) {
        return std::nullopt;
    }
    // Qt itself would take Wayland first wherever a compositor is named, and there the
    // compositor places every window. A DISPLAY left over from another session that does not
    // answer must not keep a working compositor from being used: Qt tries Wayland then.
    // A display named with -display is the one asked for.
    if (commandLine.displayGiven) {
        return "xcb";
    }
    if (!environment.display.empty()) {
        const bool hasWayland =
            !environment.waylandDisplay.empty() || environment.defaultWaylandSocket;
        return hasWayland ? "xcb;wayland" : "xcb";
    }
    return std::nullopt;
}

std::string displayName(std::string_view plugin, const CommandLine& commandLine,
                        const DisplayEnvironment& environment) {
    if (plugin == "xcb") {
        if (commandLine.displayGiven) {
            return "-display '" + printableText(commandLine.display) + "'";
        }
        if (!environment.display.empty()) {
            return "DISPLAY '" + printableText(environment.display) + "'";
        }
    } else if (isWayland(plugin)) {
        if (!environment.waylandDisplay.empty()) {
            return "WAYLAND_DISPLAY '" + printableText(environment.waylandDisplay) + "'";
        }
        if (environment.defaultWaylandSocket) {
            return "the Wayland socket '" + printableText(environment.runtimeDir) + "/wayland-0'";
        }
    }
    return {};
}

bool namesPlugin(std::string_view platform, std::string_view plugin) {
    const std::vector<std::string> names = pluginNames(platform);
    return std::ranges::find(names, plugin) != names.end();
}

std::string withoutPlugin(std::string_view platform, std::string_view plugin) {
    std::string rest;
    while (!platform.empty()) {
        const std::size_t end = platform.find(';');
        const std::string_view entry = platform.substr(0, end);
        if (entry.substr(0, entry.find(':')) != plugin) {
            // Appended piece by piece: GCC 12 takes ";" + a temporary for an overlapping copy.
            if (!rest.empty()) {
                rest += ';';
            }
            rest += entry;
        }
        platform = end == std::string_view::npos ? std::string_view() : platform.substr(end + 1);
    }
    return rest;
}

std::optional<std::string> unansweredDisplays(const std::vector<std::string>& qtMessages,
                                              const CommandLine& commandLine,
                                              const DisplayEnvironment& environment,
                                              const DisplayAnswers& answers,
                                              std::vector<std::string> silentBefore) {
    std::vector<std::string> names = std::move(silentBefore);
    for (const std::string& message : qtMessages) {
        // The plugin Qt tried first decides: one that is missing, Qt says best; after a display
        // that did not answer, a missing fallback changes nothing about that display.
        if (message.starts_with(notFound)) {
            if (names.empty()) {
                return std::nullopt;
            }
            continue;
        }
        if (!message.starts_with(notStarted)) {
            continue;
        }
        const std::string_view plugin = namedPlugin(message, notStarted);
        const std::string name = displayName(plugin, commandLine, environment);
        if (name.empty()) {
            if (plugin != "xcb" && !isWayland(plugin)) {
                return std::nullopt; // a plugin of another kind, with reasons of its own
            }
            continue; // tried by Qt in turn, though no display of its kind was named
        }
        if (answers(plugin)) {
            if (names.empty()) {
                return std::nullopt; // the plugin itself failed
            }
            continue;
        }
        names.push_back(name);
    }
    if (names.empty()) {
        return std::nullopt;
    }
    std::string text = names.front() + " does not answer";
    for (std::size_t i = 1; i < names.size(); ++i) {
        text += ", nor does " + names[i];
    }
    return text;
}

std::string pluginNotStarted(const std::vector<std::string>& qtMessages) {
    for (const std::string& message : qtMessages) {
        if (message.starts_with(notStarted)) {
            const std::string_view plugin = namedPlugin(message, notStarted);
            if (plugin == "xcb" || isWayland(plugin)) {
                return std::string(plugin);
            }
        }
    }
    return {};
}

} // namespace App
