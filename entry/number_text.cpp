#include "entry/number_text.h"

#include <cmath>
#include <cstdio>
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

// x rounded to `significant` digits and written with "." and no grouping, sign not included.
std::string magnitudeText(double x, int significant) {
    // "%.*e" rounds once, correctly, to the wanted number of digits: "d.ddddde+XX".
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*e", significant - 1, std::fabs(x));
    const std::string_view text(buffer);
    const std::size_t e = text.find('e');
    std::string digits;
    digits += text[0];
    if (e > 2) {
        digits += text.substr(2, e - 2);
    }
    const int exponent = std::atoi(buffer + e + 1);
    digits = withoutTrailingZeros(digits);

    if (exponent < smallestPlainExponent || exponent >= firstExponentForm) {
        std::string out(1, digits[0]);
        if (digits.size() > 1) {
            out += '.';
            out += digits.substr(1);
        }
        char tail[16];
        std::snprintf(tail, sizeof tail, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        return out + tail;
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
