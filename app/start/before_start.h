#pragma once

// What the program answers before it starts Qt: --help, --version, a wrong command line and a
// missing display. Plain C++.

#include <optional>

namespace App {

struct CommandLine;

// Prints the answer, if any, and returns the exit status; empty when the program is to start.
std::optional<int> answerBeforeStart(const CommandLine& commandLine);

// Where the user chose no platform and the session offers X11, also beside Wayland, the program
// starts on X11 where X answers (QT_QPA_PLATFORM is set for Qt to read: preferredPlatform()).
void choosePlatform(const CommandLine& commandLine);

} // namespace App
