#include "app/answer/table_output.h"

#include "app/answer/answer_numbers.h"
#include "app/answer/csv_text.h"
#include "entry/format_text.h"
#include "entry/utf8_text.h"
#include "product_facts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>

namespace App {

namespace {

using BufferData::bufferCount;
using BufferData::BufferRecord;
using BufferData::buffers;

std::string padded(const std::string& text, std::size_t width) {
    const std::size_t length = NumberText::Utf8::length(text);
    return text + std::string(width > length ? width - length : 0, ' ');
}

// As an "@@@" pattern aligns a field's text: the marks play no part.
std::string rightAligned(const std::string& text, std::size_t width) {
    return NumberText::formatText(text, std::string(width, '@'), NumberText::NumberFormat{});
}

} // namespace

QJsonObject recordAsJson(const BufferRecord& record, int position, int slot) {
    return {{"position", position},
            {"record", slot},
            {"name", QString::fromStdString(record.name)},
            {"pKa", shortestValue(record.pKa)},
            {"molarMass_g_per_mol", shortestValue(record.molarMass)},
            {"reagent", QString::fromStdString(record.reagent)}};
}

std::vector<std::string> recordCsvHeader() {
    return {"position", "name", "pKa", "molarMass_g_per_mol", "reagent"};
}

std::vector<std::string> recordAsCsv(const BufferRecord& record, int position) {
    return {std::to_string(position), record.name, shortestText(record.pKa),
            shortestText(record.molarMass), record.reagent};
}

std::string tableAsText(const NumberText::NumberFormat& marks) {
    struct Line {
        std::string position, name, pKa, molarMass, reagent;
    };
    std::vector<Line> lines;
    std::size_t widths[4] = {};
    for (int slot = 1; slot <= bufferCount; ++slot) {
        const BufferRecord& record = buffers[slot];
        Line line{std::to_string(slot), record.name,
                  NumberText::formatText(static_cast<double>(record.pKa), "0.00", marks),
                  NumberText::formatText(static_cast<double>(record.molarMass), "0.00", marks),
                  record.reagent};
        const std::string* columns[4] = {&line.position, &line.name, &line.pKa, &line.molarMass};
        for (std::size_t i = 0; i < 4; ++i) {
            widths[i] = std::max(widths[i], NumberText::Utf8::length(*columns[i]));
        }
        lines.push_back(std::move(line));
    }
    std::string text;
    for (const Line& line : lines) {
        text += rightAligned(line.position, widths[0]) + "  " + padded(line.name, widths[1]) +
                "  pKa " + rightAligned(line.pKa, widths[2]) + "  " +
                rightAligned(line.molarMass, widths[3]) + " g/mol  " + line.reagent + "\n";
    }
    return text;
}

std::string tableAsJson() {
    QJsonArray records;
    for (int slot = 1; slot <= bufferCount; ++slot) {
        records.append(recordAsJson(buffers[slot], slot, slot));
    }
    QJsonObject answer = answerObject();
    answer.insert("buffers", records);
    return QJsonDocument(answer).toJson(QJsonDocument::Indented).toStdString();
}

std::string tableAsCsv() {
    std::vector<std::string> header = recordCsvHeader();
    header.emplace_back("record");
    std::string csv = csvRecord(header);
    for (int slot = 1; slot <= bufferCount; ++slot) {
        std::vector<std::string> row = recordAsCsv(buffers[slot], slot);
        row.push_back(std::to_string(slot));
        csv += csvRecord(row);
    }
    return csv;
}

QJsonObject answerObject() {
    return {{"program", Product::executable}, {"version", Product::version}};
}

} // namespace App
