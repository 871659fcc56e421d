#pragma once

// The buffer table as --list prints it, and a record as every JSON and CSV answer names it.
// Text: one record a line in table order, its position from 1, name, pKa and molar mass with two
// decimals in the locale's marks (as the list shows the pKa) and reagent, in aligned columns.
// JSON: an array of records; CSV: a header and a row per record (app/answer/csv_text.h). Figures in
// JSON and CSV as app/answer/answer_numbers.h writes them.

#include "core/buffer_table.h"
#include "entry/number_format.h"

#include <QJsonObject>
#include <string>
#include <vector>

namespace App {

// {"position", "name", "pKa", "molarMass_g_per_mol", "reagent"}.
QJsonObject recordAsJson(const BufferData::BufferRecord& record, int position);
// The CSV columns of a record, and their header.
std::vector<std::string> recordCsvHeader();
std::vector<std::string> recordAsCsv(const BufferData::BufferRecord& record, int position);

// The table's records in slots 1 to bufferCount.
std::string tableAsText(const NumberText::NumberFormat& marks);
std::string tableAsJson();
std::string tableAsCsv();

} // namespace App
