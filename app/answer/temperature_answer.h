#pragma once

// The temperature's part of a recipe asked for with --temperature C: the temperature, the pKa
// of the recipe's buffer there and the pH to titrate to at 25 °C so that the solution has the
// target pH at C (core/temperature_shift.h), or, for a record without thermodynamic data, that
// there is none. As text, one line after the recipe; in JSON, members of each recipe; in CSV,
// columns at the end of each row. The answers without --temperature never come here.

#include "core/buffer_table.h"
#include "entry/number_format.h"

#include <QJsonObject>
#include <optional>
#include <string>
#include <vector>

namespace App {

struct TemperaturePart {
    double celsius = 25.0;
    std::optional<double> pKa;       // at celsius, two decimals; none without data
    std::optional<double> titrateTo; // the pH to titrate to at 25 °C, two decimals; none without
    std::string source;              // where the data stand, or that there are none
    // "At 37°C: pKa 7.75; for pH 7.4 at 37°C titrate to pH 7.72 at 25°C", in the locale's marks.
    std::string line;
};

// The part for a recipe of record for the pH the field read as pHValue and shows as pHText.
TemperaturePart temperaturePart(const BufferData::BufferRecord& record, double pHValue,
                                const std::string& pHText, double celsius,
                                const NumberText::NumberFormat& marks);

// "temperature_C", "pKa_at_temperature", "titrate_to_pH_at_25C" (null without data) and
// "temperature_source".
void addTemperatureJson(QJsonObject& object, const TemperaturePart& part);

// The same four as CSV columns, and their header.
std::vector<std::string> temperatureCsvHeader();
std::vector<std::string> temperatureCsv(const TemperaturePart& part);

} // namespace App
