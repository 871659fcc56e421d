#pragma once

// The built-in buffer table: a process-wide, fixed-capacity table counted from slot 1; slot 0
// is never written. Stored chemical values are 32-bit floats on purpose: the 0.5 boundary and
// the tie order of the search (buffer_search.h) depend on the exact 32-bit values.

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

} // namespace BufferData
