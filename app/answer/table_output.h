#pragma once

// The buffer table as --list prints it, and a record as every JSON and CSV answer names it.
// Text: one record a line in table order, its position from 1, name, pKa and molar mass with two
// decimals in the locale's marks (as the list shows the pKa) and reagent, in aligned columns.
// JSON: the records under "buffers"; CSV: a header and a row per record, its slot last as
// `record` (app/answer/csv_text.h). Figures in
// JSON and CSV as app/answer/answer_numbers.h writes them.

#include "core/buffer_table.h"
#include "entry/number_format.h"

#include <QJsonObject>
#include <string>
#include <vector>

namespace App {

// {"position", "name", "pKa", "molarMass_g_per_mol", "reagent", "record"}: `position` is the
// place in the list the record is named from, `record` its slot in the table, the number that
// is the same in every answer.
QJsonObject recordAsJson(const BufferData::BufferRecord& record, int position, int slot);
// The CSV columns of a record, and their header; without the record's slot, which a recipe's
// row and the table's give as their last columns (the columns scripts know keep their places).
std::vector<std::string> recordCsvHeader();
std::vector<std::string> recordAsCsv(const BufferData::BufferRecord& record, int position);

// Every JSON answer is one object naming the program and its version; its payload is added
// under a key of its own ("buffers", "recipes", "answers").
QJsonObject answerObject();

// The table's records in slots 1 to bufferCount.
std::string tableAsText(const NumberText::NumberFormat& marks);
std::string tableAsJson();
std::string tableAsCsv();

} // namespace App
