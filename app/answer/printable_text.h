#pragma once

// Text from outside the program (its arguments, the environment) as it may be shown in a message
// on a terminal. Qt's UTF-8 decoder (QtCore) says what is well-formed.

#include <string>
#include <string_view>

namespace App {

// The bytes with every one that does not show as a character written as \xNN (lowercase hex):
// bytes that are no well-formed UTF-8, control characters (C0, DEL, C1, such as the escape that
// starts a terminal's control sequences) and the invisible characters that reorder or hide text
// (bidirectional controls, zero-width characters, line and paragraph separators). Printable
// UTF-8 stays as it is: "--größe" is shown as given; an escape byte (27) as the four characters
// \x1b, so a terminal runs no control sequence from an argument.
std::string printableText(std::string_view bytes);

} // namespace App
