#include "app/answer/recipe_session.h"

#include "app/answer/printable_text.h"
#include "core/buffer_search.h"
#include "core/list_entry_name.h"
#include "core/temperature_shift.h"
#include "entry/entry_checks.h"
#include "entry/entry_fields.h"
#include "entry/parse_number.h"

#include <charconv>

namespace App {

namespace {

using EntryChecks::FieldRule;

// --temperature in °C, as the data hold it; the text is kept as it was given.
constexpr FieldRule temperatureField{BufferData::lowestCelsius, BufferData::highestCelsius, ""};

// An entry field that is only typed into and left: the focus goes nowhere.
class TypedField final : public EntryChecks::EntryField {
public:
    TypedField(std::string text, const char* pattern) : text_(std::move(text)), pattern_(pattern) {}
    bool isEnabled() const override { return true; }
    void setFocus() override {}
    std::string text() const override { return text_; }
    void setText(const std::string& text) override { text_ = text; }
    std::string formatPattern() const override { return pattern_; }

private:
    std::string text_;
    std::string pattern_;
};

// The range message, kept instead of shown.
class KeptMessage final : public EntryChecks::MessagePrompt {
public:
    void showMessage(const std::string& prompt) override { message = prompt; }
    std::string message;
};

// "7.4 reads as 74 here (decimal mark ',')" where the locale's grouping mark stands in the
// text and was skipped, so the number is not the one it looks like; nothing otherwise.
std::string readingNote(const std::string& text, const NumberText::NumberFormat& marks) {
    const std::string decimal = marks.decimal.empty() ? "." : marks.decimal;
    const std::optional<double> value = NumberText::parseNumber(text, marks);
    if (!value || marks.group.empty() || marks.group == decimal ||
        text.find(marks.group) == std::string::npos) {
        return {};
    }
    // Every finite double in plain digits: at most 309 whole digits, or "0." and 340 decimals.
    char digits[400];
    const auto written =
        std::to_chars(digits, digits + sizeof digits, *value, std::chars_format::fixed);
    if (written.ec != std::errc()) {
        return {};
    }
    std::string reading(digits, written.ptr);
    if (const std::size_t point = reading.find('.'); point != std::string::npos) {
        reading.replace(point, 1, decimal);
    }
    return printableText(text) + " reads as " + reading + " here (decimal mark '" + decimal + "')";
}

// Leaves the field holding text as the window does; a refusal adds its message, led by the
// name of the value and by how the text was read where it reads otherwise than it looks. An
// accepted value that reads otherwise than written, through a skipped grouping mark or the
// field's rounding ("250.5" becomes "251"), adds a note: the window shows the change in the
// field, a script would not see it.
FieldValue leaveField(const std::string& text, const FieldRule& rule, const std::string& name,
                      const NumberText::NumberFormat& marks, RecipeSession& session,
                      bool& accepted) {
    TypedField field(text, rule.formatPattern);
    KeptMessage prompt;
    accepted = EntryChecks::validateEntry(field, rule.min, rule.max, marks, prompt);
    const std::string reading = readingNote(text, marks);
    const FieldValue left{field.text(), EntryChecks::textToNumber(field.text(), marks)};
    if (!accepted) {
        session.complaints.push_back(name + ": " + (reading.empty() ? "" : reading + ": ") +
                                     prompt.message);
    } else if (!text.empty()) {
        const bool rounded = left.value != EntryChecks::textToNumber(text, marks);
        if (!reading.empty() || rounded) {
            std::string note = name + ": " + (reading.empty() ? printableText(text) : reading);
            if (rounded) {
                note +=
                    (reading.empty() ? " is taken as " : ", taken as ") + printableText(left.text);
            }
            session.notes.push_back(std::move(note));
        }
    }
    return left;
}

std::string lowerCase(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
}

// "1 Bis-tris, 2 Citrate, 3 MES" for a complaint; names alone are not enough where one
// repeats.
std::string listContents(const std::vector<ListEntry>& entries) {
    std::string contents;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Appended piece by piece: a C string put before a temporary string
        // (operator+(const char*, string&&)) makes GCC 12 with LTO warn of an unbounded copy.
        contents += i == 0 ? "" : ", ";
        contents += std::to_string(i + 1);
        contents += ' ';
        contents += entries[i].record->name;
    }
    return contents;
}

// The position --buffer or --entry names, from 0; empty (with a complaint) when the list has
// no such entry.
std::optional<int> chosenPosition(const RecipeQuestion& question,
                                  const std::vector<ListEntry>& entries, const ValueNames& names,
                                  RecipeSession& session) {
    const bool byName = question.buffer.has_value();
    const std::string& asked = byName ? *question.buffer : *question.entry;
    const std::string option = (byName ? names.buffer : names.entry) + " ";
    if (byName) {
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (lowerCase(entries[i].record->name) == lowerCase(asked)) {
                return static_cast<int>(i);
            }
        }
    } else {
        int number = 0;
        const char* end = asked.data() + asked.size();
        const auto [stop, error] = std::from_chars(asked.data(), end, number);
        if (error == std::errc() && stop == end && number >= 1 &&
            number <= static_cast<int>(entries.size())) {
            return number - 1;
        }
    }
    const std::string what = option + printableText(asked);
    if (entries.empty()) {
        session.complaints.push_back(what + ": the list is empty " +
                                     BufferData::noSuitableBuffersText);
    } else {
        session.complaints.push_back(what + ": not in the list, which holds " +
                                     listContents(entries));
    }
    return std::nullopt;
}

} // namespace

RecipeSession workOutRecipe(const RecipeQuestion& question, const NumberText::NumberFormat& marks,
                            const ValueNames& names) {
    using namespace BufferData;
    if (bufferCount == 0) {
        loadBufferTable();
    }
    RecipeSession session;
    WorkedRecipe worked;

    bool pHAccepted = false;
    worked.pH = leaveField(question.pH.value_or(""), EntryChecks::pHField, names.pH, marks, session,
                           pHAccepted);
    // The temperature has no field in the window; its value is judged as a field's is.
    bool temperatureAccepted = true;
    if (question.temperature) {
        worked.temperature = leaveField(*question.temperature, temperatureField, names.temperature,
                                        marks, session, temperatureAccepted);
    }
    if (pHAccepted) {
        if (worked.temperature && temperatureAccepted) {
            findSuitableBuffersAt(worked.pH.value, worked.temperature->value);
        } else {
            findSuitableBuffers(worked.pH.value);
        }
        for (int rank = 1; rank <= suitableCount; ++rank) {
            const BufferRecord& record = buffers[suitableIndex[rank]];
            worked.entries.push_back({&record, suitableIndex[rank], suitableDistance[rank],
                                      listEntryName(record, marks)});
        }
    }
    // A field left untouched stays empty and passes its check, as in the window.
    bool accepted = false;
    worked.concentration =
        leaveField(question.concentration.value_or(""), EntryChecks::concentrationField,
                   names.concentration, marks, session, accepted);
    worked.volume = leaveField(question.volume.value_or(""), EntryChecks::volumeField, names.volume,
                               marks, session, accepted);
    if (!session.complaints.empty()) {
        return session;
    }

    // The rebuilt list selects its first entry.
    worked.position = worked.entries.empty() ? -1 : 0;
    if (question.buffer || question.entry) {
        const std::optional<int> chosen = chosenPosition(question, worked.entries, names, session);
        if (!chosen) {
            return session;
        }
        worked.position = *chosen;
    }
    // Choosing an entry in the list works out its recipe afresh, as the window does.
    const auto chooseEntry = [&](int position) {
        EntryRecipe recipe{position,
                           Recipe::workOut(worked.pH.value, worked.concentration.value,
                                           worked.volume.value, position),
                           Recipe::recipeDisplay(worked.pH.value, worked.concentration.value,
                                                 worked.volume.value, position, marks),
                           std::nullopt};
        if (worked.temperature && position >= 0) {
            recipe.temperature = temperaturePart(*worked.entries[position].record, worked.pH.value,
                                                 worked.pH.text, worked.temperature->value, marks);
        }
        return recipe;
    };
    const EntryRecipe chosen = chooseEntry(worked.position);
    worked.figures = chosen.figures;
    worked.display = chosen.display;
    // The command line refuses a chosen entry without both values; text and JSON without one
    // give the list and say what a recipe would need.
    if (!question.all && !question.buffer && !question.entry &&
        (!question.concentration || !question.volume)) {
        session.notes.push_back("the list alone: a recipe needs " + names.concentration + " and " +
                                names.volume);
        session.worked = std::move(worked);
        return session;
    }
    if (question.all) {
        for (int position = 0; position < static_cast<int>(worked.entries.size()); ++position) {
            worked.recipes.push_back(chooseEntry(position));
        }
    } else {
        worked.recipes.push_back(chosen);
    }
    session.worked = std::move(worked);
    return session;
}

} // namespace App
