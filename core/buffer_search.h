#pragma once

// The search for buffers whose pKa lies near a requested pH, and its ranked result: process-wide,
// fixed-capacity tables counted from slot 1, slot 0 never written. Distances are 32-bit floats,
// as the table's values are; the order of equal distances depends on them.

#include "core/buffer_table.h"

#include <array>
#include <cstdint>

namespace BufferData {

// The ranked result of the latest search: slots 1 to suitableCount, closest first.
extern std::array<std::uint8_t, tableSlots> suitableIndex;
extern std::array<float, tableSlots> suitableDistance;
extern std::uint8_t suitableCount;

// Replaces the result with every record whose 32-bit pKa lies within 0.5 of pH, closest first.
// Slots above the new suitableCount keep what an earlier search left there.
void findSuitableBuffers(double pH);

// The same search on each record's pKa at celsius (core/temperature_shift.h), the same 32-bit
// distances and the same ranking; a record without thermodynamic data keeps its 25 °C pKa.
// At 25 °C the result is findSuitableBuffers' own.
void findSuitableBuffersAt(double pH, double celsius);

// The pivot slot of sortByDistance: (lo + hi) / 2 rounded half to even, so of two middle slots
// the even one. (1, 4) gives 2, (3, 4) gives 4, (1, 0) gives 0.
std::int16_t pivotSlot(std::int16_t lo, std::int16_t hi);

// In-place quicksort of slots lo..hi by distance, carrying the indexes along. The exact
// procedure (pivot slot, strict scans, exchange when i <= j) fixes the order of equal distances.
// An empty range, or one reaching outside the arrays, is left alone.
void sortByDistance(std::array<float, tableSlots>& distances,
                    std::array<std::uint8_t, tableSlots>& indexes, std::int16_t lo,
                    std::int16_t hi);

} // namespace BufferData
