#pragma once

// Numbers in the entry fields and the buffer list, in the locale's decimal mark.

#include "entry/number_format.h"

#include <string>
#include <string_view>

namespace NumberText {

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

} // namespace NumberText
