#pragma once

// The thermodynamic quantities of the ionization each record of the buffer table stands for, at
// 298.15 K, 0.1 MPa and ionic strength 0: the standard molar enthalpy and heat-capacity change
// of the reaction, as R. N. Goldberg, N. Kishore and R. M. Lennen selected them in
// "Thermodynamic Quantities for the Ionization Reactions of Buffers", J. Phys. Chem. Ref. Data
// 31 (2002) 231-370 (their Section 8, pp. 359-360, and the buffer's own table in Section 7).
// A record whose acid the compilation does not hold has no numbers: no value is made up for it.

#include "core/buffer_table.h"

#include <array>
#include <optional>
#include <string_view>

namespace BufferData {

struct IonizationRow {
    std::string_view name; // the record's name in the buffer table
    double tablePKa; // the record's pKa in the buffer table: with the name it finds the record
    std::string_view step; // the ionization the record stands for, as the compilation writes it
    std::optional<double> enthalpy;     // ΔrH° in kJ/mol; none where the compilation has none
    std::optional<double> heatCapacity; // ΔrCp° in J/(mol·K); none where none is given
    std::string_view source;            // where the numbers are printed, or why there are none
};

inline constexpr int ionizationRowCount = 34;

// One row per built-in record, in the buffer table's order.
const std::array<IonizationRow, ionizationRowCount>& ionizationTable();

// The row of a record with the same name and the same 32-bit pKa; null for a record the table
// does not know (one added by hand).
const IonizationRow* ionizationOf(const BufferRecord& record);

} // namespace BufferData
