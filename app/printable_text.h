#pragma once

// Text from the command line echoed in a message: every byte outside printable ASCII is shown
// as \xNN, so that no terminal control sequence or broken UTF-8 reaches the user's terminal.

#include <string>
#include <string_view>

namespace App {

std::string printableText(std::string_view text);

} // namespace App
