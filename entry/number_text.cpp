#include "entry/number_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace NumberText {

namespace {

// Values from 1E-04 up to (not including) 1E+15 are written out in full; smaller and larger
// ones as mantissa and exponent, " 5E-05", " 1.5E+15", since a long run of zeros is hard to read
// in a recipe line.
constexpr int smallestPlainExponent = -4;
constexpr int firstExponentForm = 15;

std::string withoutTrailingZeros(std::string digits) {
    const std::size_t last = digits.find_last_not_of('0');
    digits.resize(last == std::string::npos ? 1 : last + 1);
    return digits;
}

// The exponent with its sign and at least two digits: "E-05", "E+15".
std::string exponentText(int exponent) {
    std::string digits = std::to_string(std::abs(exponent));
    if (digits.size() < 2) {
        digits.insert(0, 1, '0');
    }
    return (exponent < 0 ? "E-" : "E+") + digits;
}

// x rounded to `significant` digits and written with "." and no grouping, sign not included.
// std::to_chars reads no locale: printf would write the C library's LC_NUMERIC mark.
std::string magnitudeText(double x, int significant) {
    // Scientific form rounds once, correctly, to the wanted number of digits: "d.ddddde+XX".
    std::array<char, 64> buffer{};
    const char* end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(x),
                                    std::chars_format::scientific, significant - 1)
                          .ptr;
    const std::string_view text(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
    const std::size_t e = text.find('e');
    std::string digits;
    digits += text[0];
    if (e > 2) {
        digits += text.substr(2, e - 2);
    }
    // "e+XX" or "e-XX"; std::from_chars takes no "+".
    int exponent = 0;
    std::from_chars(text.data() + e + 2, text.data() + text.size(), exponent);
    if (text[e + 1] == '-') {
        exponent = -exponent;
    }
    digits = withoutTrailingZeros(digits);

    if (exponent < smallestPlainExponent || exponent >= firstExponentForm) {
        std::string out(1, digits[0]);
        if (digits.size() > 1) {
            out += '.';
            out += digits.substr(1);
        }
        return out + exponentText(exponent);
    }
    if (exponent < 0) {
        return "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    const auto whole = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= whole) {
        return digits + std::string(whole - digits.size(), '0');
    }
    return digits.substr(0, whole) + "." + digits.substr(whole);
}

std::string signedText(double x, int significant) {
    if (std::isnan(x)) {
        return " NaN";
    }
    const char sign = std::signbit(x) && x != 0.0 ? '-' : ' ';
    if (std::isinf(x)) {
        return std::string(1, sign) + "Inf";
    }
    if (x == 0.0) {
        return " 0"; // -0.0 included
    }
    return sign + magnitudeText(x, significant);
}

} // namespace

std::string numberText(double x) {
    return signedText(x, 15);
}

// The float is widened exactly; rounding it to 7 digits then gives its shortest familiar text
// (6.21f is 6.21000003... as a double).
std::string numberText(float x) {
    return signedText(static_cast<double>(x), 7);
}

} // namespace NumberText
