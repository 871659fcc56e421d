#pragma once

// What every fuzz target shares: reading the marks from the first input byte, and a property
// check that stops the run with a readable message (libFuzzer then saves the input).

#include "entry/number_format.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Fuzz {

// The marks of the locales the program meets, multi-byte ones included: C, de_DE, fr_FR
// (U+202F), de_CH (U+2019 and the ASCII apostrophe), ar_EG (U+066B, U+066C), a no-break space
// (U+00A0) and no grouping at all.
NumberText::NumberFormat marksFor(std::uint8_t selector);

// The input split into its first byte and the rest; an empty input gives selector 0.
struct Input {
    std::uint8_t selector = 0;
    std::string_view rest;
};
Input split(const std::uint8_t* data, std::size_t size);

// The text with everything outside printable ASCII written as \xNN, cut after 300 characters.
std::string escaped(std::string_view text);

// Takes the locale the environment names, as the program does at start (Qt sets it for the C
// library). When TALOREN_C_DECIMAL_MARK names the decimal mark the run expects from the C library
// and the locale gives another (it was not found), stops at once: the run would prove nothing.
// For LLVMFuzzerInitialize.
void takeLocaleOfTheRun();

// Aborts with the property's name and the text when `holds` is false.
void require(bool holds, const char* property, std::string_view text);

} // namespace Fuzz
