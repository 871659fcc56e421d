#pragma once

// Conversions between numbers and text. Running text (the recipe, the printed page) uses
// numberText, which always writes "."; entry fields and the buffer list use formatText, which
// writes the locale's decimal mark, and entry text is read back with the locale's marks.

#include "number_format.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace NumberText {

// " 100", " 25.5", "-3": a blank ahead of a value of 0 or more, a minus sign ahead of a
// negative one, "." as the decimal mark, no grouping, no trailing zeros. A float shows at most
// 7 significant digits, a double at most 15; the value is rounded to them first, so 0.1 + 0.2
// gives " 0.3". Values from 1E-04 up to below 1E+15 are written out (" 0.0012"); smaller and
// larger ones in exponent form (" 5E-05", " 1.5E+15"). -0.0 gives " 0"; NaN and infinities
// give " NaN", " Inf" and "-Inf".
std::string numberText(double x);
std::string numberText(float x);

// Patterns "###0", "###0.0", "###0.00", "0", "0.00", "0.0000": the exact value rounded to as
// many decimals as the pattern has 0s behind its ".", an exact half away from zero (0.125 with
// "0.00" gives "0.13"); at least one digit ahead of the locale's mark, no grouping, a "-" ahead
// of a negative value unless it rounds to zero. Pattern "@@@@@" (any run of "@"): the text
// right-aligned with spaces to as many characters as there are "@", longer text unchanged; a
// number is first written like numberText, without its blank and with the locale's mark, as it
// is for an empty pattern. NaN and infinities are written like numberText without its blank.
std::string formatText(double value, std::string_view pattern, const NumberFormat& marks);
// The text is first read with parseNumber; an empty text gives an empty text and a text that
// is not a number comes back unchanged. For "@@@@@" the text is used unchanged, not read.
std::string formatText(std::string_view text, std::string_view pattern, const NumberFormat& marks);

// The whole text as a number in the given marks, correctly rounded; nullopt when it is not a
// number. Accepted: ASCII spaces at both ends, one "-" or "+", ASCII digits with at most one
// decimal mark (".5" and "5." too), grouping marks each standing between two digits. Not
// accepted: exponents, hex, words, any other character, a value too large for a double (a value
// too small becomes 0). An empty decimal mark stands for ".".
std::optional<double> parseNumber(std::string_view text, const NumberFormat& marks);

// The value of the longest leading part of the text that reads as a number ("12abc" gives 12);
// 0 when none.
double leadingValue(std::string_view text, const NumberFormat& marks);

// Nearest whole number, ties to the even one (2.5 gives 2, 3.5 gives 4).
double roundHalfEven(double x);

// "," when parseNumber reads "0,1" as something other than 1; "." when it reads 1 (a grouping
// ","); where "," is neither mark, the locale's own decimal mark.
std::string decimalSeparator(const NumberFormat& marks);

} // namespace NumberText
