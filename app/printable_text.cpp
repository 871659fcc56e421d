/*
 * Escapes text byte by byte, so the result is plain ASCII and a UTF-8 letter appears as several
 * escapes.
 */
#include "app/printable_text.h"

#include <cstdint>

namespace App {

std::string printableText(std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string shown;
    for (const char c : text) {
        const auto byte = static_cast<std::uint8_t>(c);
        // A backslash is escaped too, as \x5c, so that a typed "\x41" cannot pass for an escape.
        if (byte >= 0x20 && byte < 0x7F && c != '\\') {
            shown += c;
        } else {
            shown += "\\x";
            shown += hex[byte >> 4];
            shown += hex[byte & 0x0F];
        }
    }
    return shown;
}

} // namespace App
