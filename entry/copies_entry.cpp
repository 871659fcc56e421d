/*
 * Filters keys for the copies field and turns its text into a count that fits one byte.
 */
#include "entry/copies_entry.h"

#include "entry/parse_number.h"
#include "entry/round_half_even.h"

namespace EntryChecks {

bool copiesKeyPasses(char32_t code) {
    return code == 8 || (code >= 48 && code <= 57);
}

std::optional<std::uint8_t> copiesToPrint(std::string_view text,
                                          const NumberText::NumberFormat& marks) {
    const double count = NumberText::roundHalfEven(NumberText::leadingValue(text, marks));
    // Tested after rounding: 255.4 gives 255, but 255.5 becomes 256 and is refused.
    if (count > mostCopies) {
        return std::nullopt;
    }
    return count > 0 ? static_cast<std::uint8_t>(count) : std::uint8_t{0};
}

} // namespace EntryChecks
