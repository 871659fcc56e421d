#pragma once

// The copies field of the Print dialog: which keys it takes and what count its text gives.

#include "entry/number_format.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace EntryChecks {

// Backspace (8) and the digits (48 to 57) pass; every other character code is swallowed.
bool copiesKeyPasses(char32_t code);

// The leading number of the text, rounded half to even; 0 for a text with no leading number or
// a negative one (only a paste can bring either). Nothing above 255, the most one count holds.
std::optional<std::uint8_t> copiesToPrint(std::string_view text,
                                          const NumberText::NumberFormat& marks);

inline constexpr int mostCopies = 255;

} // namespace EntryChecks
