// parseNumber against the independent reading: the same texts accepted, the same value to the
// last bit (sign of zero included). The first byte picks the marks; the rest is the text.

#include "entry/parse_number.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/number_oracle.h"

#include <cmath>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::takeLocaleOfTheRun();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Fuzz::Input input = Fuzz::split(data, size);
    const NumberText::NumberFormat marks = Fuzz::marksFor(input.selector);

    const std::optional<double> parsed = NumberText::parseNumber(input.rest, marks);
    const std::optional<double> expected = Fuzz::expectedNumber(input.rest, marks);

    Fuzz::require(parsed.has_value() == expected.has_value(),
                  parsed ? "parseNumber accepted a text that is not a number"
                         : "parseNumber refused a number",
                  input.rest);
    if (parsed) {
        Fuzz::require(std::isfinite(*parsed), "parseNumber gave a value that is not finite",
                      input.rest);
        Fuzz::require(*parsed == *expected && std::signbit(*parsed) == std::signbit(*expected),
                      "parseNumber's value differs from the correctly rounded one", input.rest);
    }
    return 0;
}
