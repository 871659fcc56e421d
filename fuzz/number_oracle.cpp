#include "fuzz/number_oracle.h"

#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace Fuzz {

namespace {

enum class Kind { none, digit, decimal, group };

// The "C" locale as an object of its own: plain strtod reads LC_NUMERIC's mark, and the fuzz
// targets also run with a locale whose mark is ",".
locale_t cLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{});
    return c;
}

} // namespace

std::optional<double> expectedNumber(std::string_view text, const NumberText::NumberFormat& marks) {
    const std::string_view decimal =
        marks.decimal.empty() ? std::string_view(".") : std::string_view(marks.decimal);
    std::string_view group = marks.group;
    if (group == decimal) {
        group = {};
    }

    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return std::nullopt;
    }
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);

    std::string ascii;
    if (text.front() == '-' || text.front() == '+') {
        if (text.front() == '-') {
            ascii += '-';
        }
        text.remove_prefix(1);
    }
    // Each piece is a digit, the decimal mark, a grouping mark or anything else; anything else
    // ends the check at once.
    int digits = 0;
    int decimals = 0;
    Kind previous = Kind::none;
    std::size_t i = 0;
    while (i < text.size()) {
        Kind kind = Kind::none;
        if (text[i] >= '0' && text[i] <= '9') {
            kind = Kind::digit;
            ascii += text[i];
            ++digits;
            ++i;
        } else if (text.substr(i, decimal.size()) == decimal) {
            kind = Kind::decimal;
            ascii += '.';
            ++decimals;
            i += decimal.size();
        } else if (!group.empty() && text.substr(i, group.size()) == group) {
            kind = Kind::group;
            i += group.size();
        } else {
            return std::nullopt;
        }
        // A grouping mark needs a digit on either side.
        if ((kind == Kind::group && previous != Kind::digit) ||
            (previous == Kind::group && kind != Kind::digit) || decimals > 1) {
            return std::nullopt;
        }
        previous = kind;
    }
    if (digits == 0 || previous == Kind::group) {
        return std::nullopt;
    }
    const double value = strtod_l(ascii.c_str(), nullptr, cLocale());
    if (std::isinf(value)) {
        return std::nullopt;
    }
    return value;
}

double expectedLeadingValue(std::string_view text, const NumberText::NumberFormat& marks) {
    // A longest leading number may as well end in its last digit: a decimal mark or spaces
    // behind it do not change its value.
    for (std::size_t length = text.size(); length > 0; --length) {
        if (text[length - 1] < '0' || text[length - 1] > '9') {
            continue;
        }
        if (const auto value = expectedNumber(text.substr(0, length), marks)) {
            return *value;
        }
    }
    return 0.0;
}

} // namespace Fuzz
