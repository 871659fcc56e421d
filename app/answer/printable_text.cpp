#include "app/answer/printable_text.h"

#include <QList>
#include <QString>
#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace App {

namespace {

// The character the well-formed UTF-8 at the start of `bytes` encodes and its length in bytes;
// empty when the bytes start with none (a stray continuation byte, an overlong form, a
// surrogate, a value above U+10FFFF, a cut-off sequence). Qt's decoder judges: a UTF-8
// character is one to four bytes long, and at most one of those lengths decodes to exactly one
// character, since no sequence is the beginning of another.
std::optional<std::pair<char32_t, std::size_t>> characterAtStart(std::string_view bytes) {
    constexpr std::size_t longestSequence = 4;
    for (std::size_t length = 1; length <= std::min(bytes.size(), longestSequence); ++length) {
        // Stateless: a cut-off sequence is an error, not a state kept for more input. An
        // initial byte order mark is a character like any other here, not a mark to skip.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                         QStringDecoder::Flag::ConvertInitialBom);
        const QString decoded = decoder(QByteArrayView(bytes.data(), qsizetype(length)));
        if (decoder.hasError()) {
            continue;
        }
        const QList<uint> characters = decoded.toUcs4();
        if (characters.size() == 1) {
            return std::pair{char32_t(characters.front()), length};
        }
    }
    return std::nullopt;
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
        const auto character = characterAtStart(bytes);
        if (!character) {
            appendEscaped(out, static_cast<unsigned char>(bytes.front()));
            bytes.remove_prefix(1);
            continue;
        }
        const auto [code, length] = *character;
        const std::string_view sequence = bytes.substr(0, length);
        if (isPrintable(code)) {
            out += sequence;
        } else {
            for (const char c : sequence) {
                appendEscaped(out, static_cast<unsigned char>(c));
            }
        }
        bytes.remove_prefix(length);
    }
    return out;
}

} // namespace App
