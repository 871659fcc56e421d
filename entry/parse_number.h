#pragma once

// Entry text read back as numbers, in the locale's decimal and grouping marks.

#include "entry/number_format.h"

#include <optional>
#include <string>
#include <string_view>

namespace NumberText {

// The whole text as a number in the given marks, correctly rounded; nullopt when it is not a
// number. Accepted: ASCII spaces at both ends, one "-" or "+", ASCII digits with at most one
// decimal mark (".5" and "5." too), grouping marks each standing between two digits. Not
// accepted: exponents, hex, words, any other character, a value too large for a double (a value
// too small becomes 0). An empty decimal mark stands for ".".
std::optional<double> parseNumber(std::string_view text, const NumberFormat& marks);

// The value of the longest leading part of the text that reads as a number ("12abc" gives 12);
// 0 when none.
double leadingValue(std::string_view text, const NumberFormat& marks);

// "," when parseNumber reads "0,1" as something other than 1; "." when it reads 1 (a grouping
// ","); where "," is neither mark, the locale's own decimal mark.
std::string decimalSeparator(const NumberFormat& marks);

} // namespace NumberText
