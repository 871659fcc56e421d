/*
 * Renders one worked recipe in two forms from the same data. The text form strings lines together
 * directly; the JSON form drives a JsonWriter, whose begin and end calls must stay paired. Both
 * split the display text with recipeLines(), so they show the same recipe lines. Nothing is
 * calculated here beyond turning positions that count from 0 into ones that count from 1.
 */
#include "app/recipe_output.h"

#include "app/json_writer.h"
#include "core/list_entry_name.h"

#include <string_view>

namespace App {

namespace {

// The list's heading in the window.
constexpr const char* listHeading = "Suitable buffer components:";

// The recipe's lines; the window joins them with CR LF.
std::vector<std::string> recipeLines(const std::string& text) {
    // "a\r\nb" gives "a" and "b". Empty text gives no line at all, where the code below would give
    // one empty line.
    std::vector<std::string> lines;
    if (text.empty()) {
        return lines;
    }
    std::string_view rest = text;
    for (std::size_t end; (end = rest.find("\r\n")) != std::string_view::npos;) {
        lines.emplace_back(rest.substr(0, end));
        rest.remove_prefix(end + 2);
    }
    // What follows the last CR LF is kept even when empty, so text ending in CR LF yields a final
    // empty line.
    lines.emplace_back(rest);
    return lines;
}

// Writes an input as an object of two members, so a reader of the JSON gets both the text and the
// number. It must be called while an object is open, since it starts with a key.
void field(JsonWriter& json, const char* name, const FieldValue& value) {
    json.key(name);
    json.beginObject();
    json.key("text");
    json.value(value.text);
    json.key("value");
    json.value(value.value);
    json.endObject();
}

std::string withoutTrailingBlank(std::string text) {
    while (!text.empty() && text.back() == ' ') {
        text.pop_back();
    }
    return text;
}

} // namespace

std::string recipeAsText(const WorkedRecipe& worked) {
    std::string text = std::string(listHeading) + "\n";
    // With no entries, a sentence takes the place of the list, and the caption and recipe lines
    // still follow.
    if (worked.entries.empty()) {
        text += std::string(BufferData::noSuitableBuffersText) + "\n";
    }
    for (const ListEntry& entry : worked.entries) {
        text += entry.name + "\n";
    }
    text += "\n" + worked.display.caption + "\n";
    for (const std::string& line : recipeLines(worked.display.text)) {
        text += line + "\n";
    }
    return text;
}

std::string recipeAsJson(const WorkedRecipe& worked) {
    JsonWriter json;
    json.beginObject();

    json.key("inputs");
    json.beginObject();
    field(json, "pH", worked.pH);
    field(json, "concentration", worked.concentration);
    field(json, "volume", worked.volume);
    json.endObject();

    json.key("entries");
    json.beginArray();
    for (std::size_t i = 0; i < worked.entries.size(); ++i) {
        const ListEntry& entry = worked.entries[i];
        json.beginObject();
        json.key("position");
        // Positions are printed from 1: the entry at index 0 has position 1. The writer has no
        // overload for size_t, hence the cast.
        json.value(static_cast<int>(i + 1));
        json.key("name");
        json.value(entry.record->name);
        json.key("pKa");
        json.value(entry.record->pKa);
        json.key("distance");
        json.value(entry.distance);
        json.key("text");
        json.value(entry.name);
        json.endObject();
    }
    json.endArray();

    json.key("chosen");
    // A negative position means that no entry is chosen. The key is written all the same, with
    // null, so that the object has the same keys for every recipe.
    if (worked.position < 0) {
        json.null();
    } else {
        // The position must lie within entries, as the index is not checked here.
        const BufferData::BufferRecord& record = *worked.entries[worked.position].record;
        json.beginObject();
        json.key("position");
        json.value(worked.position + 1);
        json.key("name");
        json.value(record.name);
        json.key("pKa");
        json.value(record.pKa);
        json.key("molarMass");
        json.value(record.molarMass);
        json.key("reagent");
        json.value(record.reagent);
        json.endObject();
    }

    json.key("figures");
    // Figures can be absent even when an entry is chosen, so they are tested on their own.
    if (!worked.figures) {
        json.null();
    } else {
        const Recipe::Figures& figures = *worked.figures;
        json.beginObject();
        json.key("mass");
        json.value(figures.mass);
        json.key("water");
        json.value(figures.water);
        json.key("titrant");
        // The phrase may end in blanks, which would be noise in a JSON value.
        json.value(withoutTrailingBlank(Recipe::titrantPhrase(figures.concentration)));
        json.key("finalVolume");
        json.value(figures.volume);
        json.endObject();
    }

    json.key("caption");
    json.value(worked.display.caption);
    json.key("recipe");
    json.beginArray();
    // One array element per line, so a reader need not split at CR LF; an empty recipe gives an
    // empty array.
    for (const std::string& line : recipeLines(worked.display.text)) {
        json.value(line);
    }
    json.endArray();

    json.endObject();
    return json.text();
}

} // namespace App
