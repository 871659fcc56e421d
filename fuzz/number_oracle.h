#pragma once

// An independent reading of number text, written from the rules a person would check by hand
// (split the text into digits, marks and anything else, then test each rule) rather than in one
// pass like parseNumber, so the two can be compared on any input.

#include "entry/number_format.h"

#include <optional>
#include <string_view>

namespace Fuzz {

// The value of the whole text when it is a number in the given marks: ASCII spaces at both
// ends, at most one sign at the start, at least one ASCII digit, at most one decimal mark, and
// grouping marks only with a digit on each side; nullopt otherwise, and for a value beyond the
// largest double. A grouping mark equal to the decimal mark counts as the decimal mark, and an
// empty decimal mark stands for ".".
std::optional<double> expectedNumber(std::string_view text, const NumberText::NumberFormat& marks);

// The value of the longest leading part of the text that is a number, 0 when none; found by
// trying every prefix, so only for short texts.
double expectedLeadingValue(std::string_view text, const NumberText::NumberFormat& marks);

} // namespace Fuzz
