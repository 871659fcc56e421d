#pragma once

// The built-in buffer table and the search for buffers whose pKa lies near a requested pH.
// Both are process-wide, fixed-capacity tables counted from slot 1; slot 0 is never written.
// Stored chemical values and distances are 32-bit floats on purpose: the 0.5 boundary and the
// tie order of the ranking depend on the exact 32-bit values.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace BufferData {

struct BufferRecord {
    std::string name;
    float pKa = 0.0f;
    float molarMass = 0.0f; // g/mol of the substance that is weighed
    std::string reagent;    // "free acid" or a salt formula

    bool operator==(const BufferRecord&) const = default;
};

inline constexpr int tableSlots = 101; // slots 0 to 100; room for 100 records

extern std::array<BufferRecord, tableSlots> buffers;
extern std::uint8_t bufferCount;

// Appends a record; each number is stored as the nearest 32-bit float. A full table refuses the
// record and stays unchanged (returns false).
// Whole-number values (the built-in 2, 98 and 120) widen exactly to double and are stored alike.
bool addBuffer(std::string_view name, double pKa, double molarMass, std::string_view reagent);

// Empties the table and fills it with the 34 built-in records.
void loadBufferTable();

// The ranked result of the latest search: slots 1 to suitableCount, closest first.
extern std::array<std::uint8_t, tableSlots> suitableIndex;
extern std::array<float, tableSlots> suitableDistance;
extern std::uint8_t suitableCount;

// Replaces the result with every record whose 32-bit pKa lies within 0.5 of pH, closest first.
// Slots above the new suitableCount keep what an earlier search left there.
void findSuitableBuffers(double pH);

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
