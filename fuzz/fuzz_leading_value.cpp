// leadingValue never fails and reads the longest leading number: the same value as a full
// reading where the whole text is a number, unaffected by whatever follows that number, and for
// short texts the same as trying every prefix.

#include "entry/parse_number.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/number_oracle.h"

#include <cmath>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::takeLocaleOfTheRun();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Fuzz::Input input = Fuzz::split(data, size);
    const NumberText::NumberFormat marks = Fuzz::marksFor(input.selector);
    const std::string_view text = input.rest;

    const double value = NumberText::leadingValue(text, marks);
    Fuzz::require(std::isfinite(value), "leadingValue gave a value that is not finite", text);

    if (const auto whole = NumberText::parseNumber(text, marks)) {
        Fuzz::require(value == *whole, "leadingValue differs from parseNumber on a number", text);
        // A letter ends the number, so nothing behind it may change the value.
        const std::string extended = std::string(text) + "x" + std::string(text);
        Fuzz::require(NumberText::leadingValue(extended, marks) == *whole,
                      "text behind a number changed leadingValue", extended);
    }
    // Trying every prefix costs the square of the length; short texts suffice to reach every
    // rule, long ones (digits beyond a double's range) are still checked for a finite value.
    constexpr std::size_t bruteForceLimit = 400;
    if (text.size() <= bruteForceLimit) {
        const double expected = Fuzz::expectedLeadingValue(text, marks);
        Fuzz::require(value == expected,
                      "leadingValue differs from the longest prefix that is a number", text);
    }
    return 0;
}
