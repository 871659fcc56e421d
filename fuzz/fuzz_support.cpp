/*
 * Turns raw fuzzer bytes into number marks and a text, and ends the process when a property fails.
 * A target splits its input first, then hands the selector to marksFor; a target may split the
 * rest again for a second choice. Between inputs only the constant marks table and the
 * process-wide C locale remain, the latter set before the first input.
 */
#include "fuzz/fuzz_support.h"

#include <array>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Fuzz {

NumberText::NumberFormat marksFor(std::uint8_t selector) {
    static const std::array<NumberText::NumberFormat, 8> marks{{
        {".", ","},
        {",", "."},
        {",", "\u202F"},
        {".", "\u2019"},
        {".", "'"},
        {"\u066B", "\u066C"},
        {",", "\u00A0"},
        {".", ""},
    }};
    // The remainder makes every byte valid: selector 9 gives row 1, "," with "." for grouping.
    return marks[selector % marks.size()];
}

Input split(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return {};
    }
    // The rest points into the fuzzer's buffer, so it must not outlive the call.
    return {data[0], std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1)};
}

std::string escaped(std::string_view text) {
    constexpr std::size_t shown = 300;
    std::string out;
    for (const char c : text.substr(0, shown)) {
        const auto byte = static_cast<unsigned char>(c);
        // The backslash is escaped too, as \x5C, so a literal one cannot be mistaken for an
        // escape.
        if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
            out += c;
        } else {
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02X", byte);
            out += code;
        }
    }
    if (text.size() > shown) {
        out += "... (" + std::to_string(text.size()) + " bytes)";
    }
    return out;
}

void takeLocaleOfTheRun() {
    std::setlocale(LC_ALL, "");
    const char* wanted = std::getenv("TALOREN_C_DECIMAL_MARK");
    const char* mark = std::localeconv()->decimal_point;
    if (wanted != nullptr && std::strcmp(mark, wanted) != 0) {
        std::fprintf(stderr,
                     "the C library's decimal mark is \"%s\", not \"%s\": is the locale "
                     "compiled in LOCPATH?\n",
                     mark, wanted);
        std::abort();
    }
}

void require(bool holds, const char* property, std::string_view text) {
    if (holds) {
        return;
    }
    std::fprintf(stderr, "\nPROPERTY FAILED: %s\n  text: \"%s\"\n", property,
                 escaped(text).c_str());
    std::abort();
}

} // namespace Fuzz
