#pragma once

#include "core/buffer_search.h"
#include "core/list_entry_name.h"
#include "entry/number_format.h"

#include <string>

namespace Gui {

// The list entry of a buffer record: the name padded with blanks to 18 characters, two TABs,
// and the pKa with two decimals right-aligned to 5 characters, with one more blank in front
// when that text starts with a blank. ACES reads "ACES" + 14 blanks + "\t\t" + "  6.99".
std::string bufferEntryText(const BufferData::BufferRecord& record,
                            const NumberText::NumberFormat& marks);

// The single entry of a list without results.
inline constexpr const char* noSuitableBuffersText = BufferData::noSuitableBuffersText;

} // namespace Gui
