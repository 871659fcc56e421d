#include "entry/format_text.h"

#include "entry/number_text.h"
#include "entry/parse_number.h"
#include "entry/utf8_text.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace NumberText {

namespace {

bool isTextPattern(std::string_view pattern) {
    return !pattern.empty() && pattern.find_first_not_of('@') == std::string_view::npos;
}

// The 0s behind the pattern's ".": "###0.00" has 2, "###0" none.
int decimalsOf(std::string_view pattern) {
    const std::size_t mark = pattern.find('.');
    if (mark == std::string_view::npos) {
        return 0;
    }
    int count = 0;
    for (const char c : pattern.substr(mark + 1)) {
        count += c == '0' ? 1 : 0;
    }
    return count;
}

// The digits with "." as the mark, whatever the C library's locale says: std::to_chars reads
// no locale, where printf would write LC_NUMERIC's mark, which need not be the caller's.
std::string printFixed(double magnitude, int decimals) {
    // Room for every whole digit of the largest double, the mark and the decimals, so the
    // conversion always fits.
    std::string text(
        static_cast<std::size_t>(std::numeric_limits<double>::max_exponent10 + 3 + decimals), '\0');
    const char* end = std::to_chars(text.data(), text.data() + text.size(), magnitude,
                                    std::chars_format::fixed, decimals)
                          .ptr;
    text.resize(static_cast<std::size_t>(end - text.data()));
    return text;
}

// Adds one unit in the last place of a digit text such as "12.49" (giving "12.50").
void incrementLastPlace(std::string& text) {
    for (std::size_t i = text.size(); i-- > 0;) {
        if (text[i] == '.') {
            continue;
        }
        if (text[i] != '9') {
            ++text[i];
            return;
        }
        text[i] = '0';
    }
    text.insert(text.begin(), '1');
}

// |x| with `decimals` decimals, an exact half rounded away from zero as printed tables do
// (2.5 gives 3, 0.125 with two decimals 0.13). printf alone would round such a half to even.
std::string roundedMagnitude(double x, int decimals) {
    const double magnitude = std::fabs(x);
    // A value lies exactly halfway between two results only if it has at most decimals + 1
    // binary places; it then prints exactly with one more decimal and can be rounded by hand.
    const double scaled = std::ldexp(magnitude, decimals + 1);
    if (!std::isfinite(scaled) || std::trunc(scaled) != scaled) {
        return printFixed(magnitude, decimals);
    }
    std::string text = printFixed(magnitude, decimals + 1);
    const char dropped = text.back();
    text.pop_back();
    if (decimals == 0) {
        text.pop_back(); // the mark
    }
    if (dropped >= '5') {
        incrementLastPlace(text);
    }
    return text;
}

std::string generalText(double value, const NumberFormat& marks) {
    std::string text = numberText(value);
    if (text.front() == ' ') {
        text.erase(0, 1);
    }
    if (const std::size_t mark = text.find('.'); mark != std::string::npos) {
        text.replace(mark, 1, marks.decimal);
    }
    return text;
}

std::string padded(std::string_view text, std::size_t width) {
    const std::size_t length = Utf8::length(text);
    std::string out(length < width ? width - length : 0, ' ');
    out += text;
    return out;
}

} // namespace

std::string formatText(double value, std::string_view pattern, const NumberFormat& marks) {
    if (isTextPattern(pattern)) {
        return padded(generalText(value, marks), pattern.size());
    }
    if (pattern.empty() || !std::isfinite(value)) {
        return generalText(value, marks);
    }
    const int decimals = decimalsOf(pattern);
    std::string text = roundedMagnitude(value, decimals);
    const bool allZero = text.find_first_not_of("0.") == std::string::npos;
    if (const std::size_t mark = text.find('.'); mark != std::string::npos) {
        text.replace(mark, 1, marks.decimal);
    }
    if (std::signbit(value) && !allZero) {
        text.insert(text.begin(), '-');
    }
    return text;
}

std::string formatText(std::string_view text, std::string_view pattern, const NumberFormat& marks) {
    if (isTextPattern(pattern)) {
        return padded(text, pattern.size());
    }
    if (text.empty()) {
        return {};
    }
    const std::optional<double> value = parseNumber(text, marks);
    if (!value) {
        return std::string(text);
    }
    return formatText(*value, pattern, marks);
}

} // namespace NumberText
