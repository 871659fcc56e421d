#pragma once

// Numbers in running text (the recipe, the printed page): always "." as the decimal mark.
// Entry fields and the buffer list use formatText instead (format_text.h).

#include <string>

namespace NumberText {

// " 100", " 25.5", "-3": a blank ahead of a value of 0 or more, a minus sign ahead of a
// negative one, "." as the decimal mark, no grouping, no trailing zeros. A float shows at most
// 7 significant digits, a double at most 15; the value is rounded to them first, so 0.1 + 0.2
// gives " 0.3". Values from 1E-04 up to below 1E+15 are written out (" 0.0012"); smaller and
// larger ones in exponent form (" 5E-05", " 1.5E+15"). -0.0 gives " 0"; NaN and infinities
// give " NaN", " Inf" and "-Inf".
std::string numberText(double x);
std::string numberText(float x);

} // namespace NumberText
