#pragma once

// The pKa at the temperature of use: the table's 25 °C value moved by the van 't Hoff relation
// with a constant heat-capacity change, the form Goldberg, Kishore and Lennen (2002) give for
// their data:
//   pK(T) = pK(θ) + ΔrH°/(R ln 10)·(1/T − 1/θ) − ΔrCp°/(R ln 10)·(θ/T − 1 + ln(T/θ)),
// θ = 298.15 K. A solution titrated to pH x at 25 °C keeps its ratio of the two forms when it
// warms or cools, so at T its pH is about x + (pK(T) − pK(θ)). Ionic strength, activity
// coefficients and the temperature effect of the titrant itself are left out.

#include "core/buffer_table.h"
#include "core/ionization_data.h"

#include <optional>

namespace BufferData {

inline constexpr double referenceCelsius = 25.0;
// The temperatures --temperature takes, well inside the range the compilation's data serve.
inline constexpr int lowestCelsius = 4;
inline constexpr int highestCelsius = 60;
// J/(K·mol), the value the compilation calculates with.
inline constexpr double gasConstant = 8.31451;

// pK(T) − pK(θ) for the row's ionization at celsius; a missing ΔrCp° counts as 0. Exactly 0 at
// 25 °C. Nothing for a row without an enthalpy.
std::optional<double> pKShift(const IonizationRow& row, double celsius);

// The record's pKa at celsius as the 32-bit value the search compares: the table's float
// widened, the shift added in 64-bit arithmetic and the sum rounded to float once. Nothing for
// a record without data.
std::optional<float> pKaAt(const BufferRecord& record, double celsius);

// The pKa the search ranks the record by at celsius: pKaAt, or the table's own where the record
// has no data.
float rankingPKa(const BufferRecord& record, double celsius);

} // namespace BufferData
