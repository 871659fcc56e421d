#include "entry/round_half_even.h"

#include <cmath>

namespace NumberText {

// Done by hand rather than with std::nearbyint so that the result does not depend on the
// floating-point rounding mode of the process.
double roundHalfEven(double x) {
    if (!std::isfinite(x)) {
        return x;
    }
    const double whole = std::trunc(x);
    const double fraction = x - whole; // exact for every double
    if (std::fabs(fraction) != 0.5) {
        return std::round(x);
    }
    return std::fmod(whole, 2.0) == 0.0 ? whole : whole + (x < 0 ? -1.0 : 1.0);
}

} // namespace NumberText
