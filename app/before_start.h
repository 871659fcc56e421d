#pragma once

// What the program answers before it starts Qt: --help, --version, a wrong command line and a
// missing display. Plain C++.

#include <optional>

namespace App {

// Prints the answer, if any, and returns the exit status; empty when the program is to start.
std::optional<int> answerBeforeStart(int argc, const char* const* argv);

} // namespace App
