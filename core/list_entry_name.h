#pragma once

// How an entry of the buffer list reads without its columns: what a screen reader hears for it
// and what the command line prints for it.

#include "core/buffer_table.h"
#include "entry/number_format.h"

#include <string>

namespace BufferData {

// "ACES, pKa 6.99": the name and the pKa with two decimals in the locale's decimal mark, as the
// list shows it.
std::string listEntryName(const BufferRecord& record, const NumberText::NumberFormat& marks);

// The single entry of a list without results.
inline constexpr const char* noSuitableBuffersText = "(no suitable buffers found)";

} // namespace BufferData
