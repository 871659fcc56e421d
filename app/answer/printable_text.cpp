#include "app/answer/printable_text.h"

#include <array>

namespace App {

namespace {

// The length of the well-formed UTF-8 sequence at the start of `bytes`, 0 when there is none
// (a stray continuation byte, an overlong form, a surrogate, a value above U+10FFFF, a cut-off
// sequence).
std::size_t sequenceLength(std::string_view bytes, char32_t& code) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    std::size_t length = 0;
    unsigned char low = 0x80; // the range the second byte must lie in
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0Fu;
        low = lead == 0xE0 ? 0xA0 : 0x80;  // no overlong forms
        high = lead == 0xED ? 0x9F : 0xBF; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07u;
        low = lead == 0xF0 ? 0x90 : 0x80;  // no overlong forms
        high = lead == 0xF4 ? 0x8F : 0xBF; // nothing above U+10FFFF
    } else {
        return 0;
    }
    if (bytes.size() < length || byte(1) < low || byte(1) > high) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0u) != 0x80u) {
            return 0;
        }
        code = (code << 6) | (byte(i) & 0x3Fu);
    }
    return length;
}

struct Range {
    char32_t first;
    char32_t last;
};

// Characters a terminal shows as nothing, or that change how the text around them is shown.
constexpr std::array<Range, 11> unprintable{{
    {0x0000, 0x001F},   // C0 controls, escape among them
    {0x007F, 0x009F},   // DEL and the C1 controls (U+009B introduces a control sequence too)
    {0x00AD, 0x00AD},   // soft hyphen
    {0x061C, 0x061C},   // Arabic letter mark
    {0x180E, 0x180E},   // Mongolian vowel separator
    {0x200B, 0x200F},   // zero-width characters, left-to-right and right-to-left marks
    {0x2028, 0x202E},   // line and paragraph separators, bidirectional embeddings and overrides
    {0x2060, 0x206F},   // word joiner, invisible operators, bidirectional isolates
    {0xFEFF, 0xFEFF},   // zero-width no-break space
    {0xFFF9, 0xFFFB},   // interlinear annotation
    {0xE0000, 0xE007F}, // tags
}};

bool isPrintable(char32_t code) {
    for (const Range& range : unprintable) {
        if (code >= range.first && code <= range.last) {
            return false;
        }
    }
    return true;
}

void appendEscaped(std::string& out, unsigned char byte) {
    constexpr std::string_view hex = "0123456789abcdef";
    out += "\\x";
    out += hex[byte >> 4];
    out += hex[byte & 0x0Fu];
}

} // namespace

std::string printableText(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    while (!bytes.empty()) {
        char32_t code = 0;
        const std::size_t length = sequenceLength(bytes, code);
        if (length == 0) {
            appendEscaped(out, static_cast<unsigned char>(bytes.front()));
            bytes.remove_prefix(1);
            continue;
        }
        const std::string_view character = bytes.substr(0, length);
        if (isPrintable(code)) {
            out += character;
        } else {
            for (const char c : character) {
                appendEscaped(out, static_cast<unsigned char>(c));
            }
        }
        bytes.remove_prefix(length);
    }
    return out;
}

} // namespace App
