// formatText with every pattern the program uses. A numeric pattern gives a plain number with
// the pattern's decimals, no grouping, and a value within half a unit of its last place of what
// was read; text that is not a number comes back unchanged; "@@@@@" only pads on the left.
// Byte 1 picks the marks, byte 2 the pattern; the rest is the text, and when it holds at least
// eight bytes they are also read as a double for the number overload, NaN and infinities
// included.

#include "entry/format_text.h"
#include "entry/parse_number.h"
#include "fuzz/fuzz_support.h"

#include <array>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <string>

namespace {

struct Pattern {
    const char* text;
    int decimals;
};

constexpr std::array<Pattern, 6> numericPatterns{{
    {"###0", 0},
    {"###0.0", 1},
    {"###0.00", 2},
    {"0", 0},
    {"0.00", 2},
    {"0.0000", 4},
}};

std::size_t characters(std::string_view text) {
    std::size_t count = 0;
    for (const char c : text) {
        count += (static_cast<unsigned char>(c) & 0xC0u) != 0x80u ? 1 : 0;
    }
    return count;
}

bool allDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// "-"? digits (mark and exactly `decimals` digits)?, and the value it reads as.
void checkNumberText(const std::string& out, double value, const Pattern& pattern,
                     const NumberText::NumberFormat& marks) {
    std::string_view body = out;
    const bool minus = !body.empty() && body.front() == '-';
    if (minus) {
        body.remove_prefix(1);
    }
    const std::size_t mark = pattern.decimals > 0 ? body.find(marks.decimal) : body.npos;
    const std::string_view whole = body.substr(0, mark);
    std::string_view fraction;
    Fuzz::require(allDigits(whole), "formatText wrote no plain digits ahead of the mark", out);
    if (pattern.decimals > 0) {
        Fuzz::require(mark != body.npos, "formatText left out the decimal mark", out);
        fraction = body.substr(mark + marks.decimal.size());
        Fuzz::require(allDigits(fraction) && fraction.size() == std::size_t(pattern.decimals),
                      "formatText wrote the wrong number of decimals", out);
    }
    const bool zero =
        (std::string(whole) + std::string(fraction)).find_first_not_of('0') == std::string::npos;
    Fuzz::require(minus == (value < 0 && !zero),
                  "formatText's sign differs from the value's (or it wrote -0)", out);

    const std::optional<double> back = NumberText::parseNumber(out, marks);
    Fuzz::require(back.has_value(), "formatText's output does not read back", out);
    const double halfUnit = 0.5 * std::pow(10.0, -pattern.decimals);
    const double slack = 4 * DBL_EPSILON * std::fabs(value) + 1e-12 * halfUnit;
    Fuzz::require(std::fabs(*back - value) <= halfUnit + slack,
                  "formatText's output reads back further than half a unit from the value", out);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::takeLocaleOfTheRun();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Fuzz::Input first = Fuzz::split(data, size);
    const Fuzz::Input second =
        Fuzz::split(reinterpret_cast<const std::uint8_t*>(first.rest.data()), first.rest.size());
    const NumberText::NumberFormat marks = Fuzz::marksFor(first.selector);
    const std::string_view text = second.rest;
    const std::size_t choice = second.selector % (numericPatterns.size() + 1);

    if (choice == numericPatterns.size()) {
        const std::string out = NumberText::formatText(text, "@@@@@", marks);
        const std::size_t pad = characters(text) < 5 ? 5 - characters(text) : 0;
        Fuzz::require(out == std::string(pad, ' ') + std::string(text),
                      "\"@@@@@\" did more than pad the text to 5 characters", text);
        return 0;
    }

    const Pattern& pattern = numericPatterns[choice];
    const std::string out = NumberText::formatText(text, pattern.text, marks);
    if (const auto value = NumberText::parseNumber(text, marks)) {
        checkNumberText(out, *value, pattern, marks);
    } else {
        Fuzz::require(out == text, "formatText changed a text that is not a number", text);
    }

    if (text.size() >= sizeof(double)) {
        double value = 0.0;
        std::memcpy(&value, text.data(), sizeof value);
        const std::string fromValue = NumberText::formatText(value, pattern.text, marks);
        if (std::isfinite(value)) {
            checkNumberText(fromValue, value, pattern, marks);
        } else {
            const bool named = fromValue == "NaN" || fromValue == "Inf" || fromValue == "-Inf";
            Fuzz::require(named, "formatText wrote NaN or an infinity in an unknown form",
                          fromValue);
        }
    }
    return 0;
}
