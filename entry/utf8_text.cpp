/*
 * Counts and decodes code points from the top bits of each byte, so malformed input gives a result
 * instead of an error.
 */
#include "entry/utf8_text.h"

namespace NumberText::Utf8 {

namespace {

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0u) == 0x80u;
}

} // namespace

std::size_t length(std::string_view text) {
    std::size_t count = 0;
    for (const char c : text) {
        if (!isContinuation(static_cast<unsigned char>(c))) {
            ++count;
        }
    }
    return count;
}

char32_t firstCodePoint(std::string_view text) {
    if (text.empty()) {
        return 0;
    }
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t extra = 0;
    char32_t value = lead;
    if ((lead & 0xE0u) == 0xC0u) {
        extra = 1;
        value = lead & 0x1Fu;
    } else if ((lead & 0xF0u) == 0xE0u) {
        extra = 2;
        value = lead & 0x0Fu;
    } else if ((lead & 0xF8u) == 0xF0u) {
        extra = 3;
        value = lead & 0x07u;
    }
    // Catches ASCII, a stray continuation byte and a sequence cut short; past here the loop stays
    // inside the text.
    if (extra == 0 || text.size() <= extra) {
        return lead;
    }
    for (std::size_t i = 1; i <= extra; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (!isContinuation(byte)) {
            return lead;
        }
        // Each continuation byte adds six bits: E2 80 AF starts at 2, then gives 0x80, then
        // 0x202F.
        value = (value << 6) | (byte & 0x3Fu);
    }
    return value;
}

} // namespace NumberText::Utf8
