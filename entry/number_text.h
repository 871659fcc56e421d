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
// 7 significant digits, a double at most 15.
std::string numberText(double x);
std::string numberText(float x);

// Patterns "###0", "###0.0", "###0.00", "0", "0.00", "0.0000": rounded to the pattern's
// decimals with the locale's mark. Pattern "@@@@@": the text itself, right-aligned to 5.
std::string formatText(double value, std::string_view pattern, const NumberFormat& marks);
// The text is first read with parseNumber (for "@@@@@" it is used unchanged); an empty text
// gives an empty text.
std::string formatText(std::string_view text, std::string_view pattern, const NumberFormat& marks);

// The whole text as a number in the given marks; nullopt when it is not a number.
std::optional<double> parseNumber(std::string_view text, const NumberFormat& marks);

// The value of the longest leading part of the text that reads as a number; 0 when none.
double leadingValue(std::string_view text, const NumberFormat& marks);

// Nearest whole number, ties to the even one (2.5 gives 2, 3.5 gives 4).
double roundHalfEven(double x);

// "," when parseNumber reads "0,1" as something other than 1, else ".".
std::string decimalSeparator(const NumberFormat& marks);

} // namespace NumberText
