#include "app/answer/temperature_answer.h"

#include "app/answer/answer_numbers.h"
#include "core/ionization_data.h"
#include "core/temperature_shift.h"
#include "entry/format_text.h"

#include <charconv>

namespace App {

namespace {

const NumberText::NumberFormat plainMarks{".", ""};

// The value as its two decimals read, so JSON and CSV give what the text line shows.
double twoDecimals(double value) {
    const std::string text = NumberText::formatText(value, "0.00", plainMarks);
    double shown = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), shown);
    return shown;
}

std::string plainTwoDecimals(const std::optional<double>& value) {
    return value ? NumberText::formatText(*value, "0.00", plainMarks) : std::string();
}

} // namespace

TemperaturePart temperaturePart(const BufferData::BufferRecord& record, double pHValue,
                                const std::string& pHText, double celsius,
                                const NumberText::NumberFormat& marks) {
    TemperaturePart part;
    part.celsius = celsius;
    const BufferData::IonizationRow* row = BufferData::ionizationOf(record);
    part.source = row != nullptr ? std::string(row->source) : "no data for this record";
    const std::optional<float> pKa = BufferData::pKaAt(record, celsius);
    const std::optional<double> shift =
        row != nullptr ? BufferData::pKShift(*row, celsius) : std::nullopt;
    const std::string at = NumberText::formatText(celsius, "", marks) + "\u00B0C";
    if (!pKa || !shift) {
        part.line = "At " + at + ": no thermodynamic data for " + record.name +
                    "; pKa and pH as at 25\u00B0C";
        return part;
    }
    part.pKa = twoDecimals(static_cast<double>(*pKa));
    part.titrateTo = twoDecimals(pHValue - *shift);
    part.line = "At " + at + ": pKa " + NumberText::formatText(*part.pKa, "0.00", marks) +
                "; for pH " + pHText + " at " + at + " titrate to pH " +
                NumberText::formatText(*part.titrateTo, "0.00", marks) + " at 25\u00B0C";
    return part;
}

void addTemperatureJson(QJsonObject& object, const TemperaturePart& part) {
    const auto orNull = [](const std::optional<double>& value) {
        return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
    };
    object.insert("temperature_C", part.celsius);
    object.insert("pKa_at_temperature", orNull(part.pKa));
    object.insert("titrate_to_pH_at_25C", orNull(part.titrateTo));
    object.insert("temperature_source", QString::fromStdString(part.source));
}

std::vector<std::string> temperatureCsvHeader() {
    return {"temperature_C", "pKa_at_temperature", "titrate_to_pH_at_25C", "temperature_source"};
}

std::vector<std::string> temperatureCsv(const TemperaturePart& part) {
    return {shortestText(part.celsius), plainTwoDecimals(part.pKa),
            plainTwoDecimals(part.titrateTo), part.source};
}

} // namespace App
