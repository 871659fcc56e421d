#pragma once

// The one rule for turning a real value into a whole number.

namespace NumberText {

// Nearest whole number, ties to the even one (2.5 gives 2, 3.5 gives 4).
double roundHalfEven(double x);

} // namespace NumberText
