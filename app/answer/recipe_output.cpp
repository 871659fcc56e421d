#include "app/answer/recipe_output.h"

#include "app/answer/answer_numbers.h"
#include "app/answer/csv_text.h"
#include "app/answer/table_output.h"
#include "app/answer/temperature_answer.h"
#include "core/list_entry_name.h"
#include "core/temperature_shift.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <string_view>

namespace App {

namespace {

// The list's heading in the window.
constexpr const char* listHeading = "Suitable buffer components:";

// What every recipe titrates with, in the concentration core/recipe.h chooses.
constexpr const char* titrantReagent = "NaOH";

// The recipe's lines; the window joins them with CR LF.
std::vector<std::string> recipeLines(const std::string& text) {
    std::vector<std::string> lines;
    if (text.empty()) {
        return lines;
    }
    std::string_view rest = text;
    for (std::size_t end; (end = rest.find("\r\n")) != std::string_view::npos;) {
        lines.emplace_back(rest.substr(0, end));
        rest.remove_prefix(end + 2);
    }
    lines.emplace_back(rest);
    return lines;
}

QString qText(const std::string& text) {
    return QString::fromStdString(text);
}

QJsonObject fieldAsJson(const FieldValue& value) {
    return {{"text", qText(value.text)}, {"value", value.value}};
}

QJsonValue figuresAsJson(const std::optional<Recipe::Figures>& figures) {
    if (!figures) {
        return QJsonValue::Null;
    }
    const QJsonObject titrant{{"reagent", titrantReagent},
                              {"molarity_M", Recipe::titrantMolarity(figures->concentration)}};
    return QJsonObject{{"mass_g", shownMass(*figures)},
                       {"water_ml", shownWater(*figures)},
                       {"titrant", titrant},
                       {"finalVolume_ml", figures->volume}};
}

// The members of one recipe: the buffer it is for, its figures, the caption and the lines.
void addRecipe(QJsonObject& object, const WorkedRecipe& worked, const EntryRecipe& recipe) {
    if (recipe.position < 0) {
        object.insert("buffer", QJsonValue::Null);
    } else {
        const ListEntry& entry = worked.entries[recipe.position];
        object.insert("buffer", recordAsJson(*entry.record, recipe.position + 1, entry.slot));
    }
    object.insert("figures", figuresAsJson(recipe.figures));
    object.insert("caption", qText(recipe.display.caption));
    QJsonArray lines;
    for (const std::string& line : recipeLines(recipe.display.text)) {
        lines.append(qText(line));
    }
    object.insert("recipe", lines);
    if (recipe.temperature) {
        addTemperatureJson(object, *recipe.temperature);
    }
}

// The pKa the list was ranked by: the record's, or with --temperature the one there.
float rankedPKa(const WorkedRecipe& worked, const ListEntry& entry) {
    if (!worked.temperature) {
        return entry.record->pKa;
    }
    return BufferData::rankingPKa(*entry.record, worked.temperature->value);
}

// A number the field read, or nothing for a field left empty.
std::string inputText(const FieldValue& value) {
    return value.text.empty() ? std::string() : shortestText(value.value);
}

} // namespace

std::vector<std::string> recipeCsvHeader(bool withTemperature) {
    std::vector<std::string> header{"pH", "concentration_mM", "volume_ml"};
    for (const std::string& column : recordCsvHeader()) {
        header.push_back(column);
    }
    for (const char* column :
         {"mass_g", "water_ml", "finalVolume_ml", "record", "titrant", "titrant_M"}) {
        header.emplace_back(column);
    }
    if (withTemperature) {
        for (std::string& column : temperatureCsvHeader()) {
            header.push_back(std::move(column));
        }
    }
    return header;
}

std::vector<std::vector<std::string>> recipeCsvRows(const WorkedRecipe& worked,
                                                    bool withTemperature) {
    std::vector<std::vector<std::string>> rows;
    for (const EntryRecipe& recipe : worked.recipes) {
        // A list without entries has no recipe to give a row.
        if (recipe.position < 0) {
            continue;
        }
        const ListEntry& entry = worked.entries[recipe.position];
        std::vector<std::string> row{inputText(worked.pH), inputText(worked.concentration),
                                     inputText(worked.volume)};
        for (std::string& field : recordAsCsv(*entry.record, recipe.position + 1)) {
            row.push_back(std::move(field));
        }
        // The neutral recipe, without a concentration or a volume, has no figures.
        if (recipe.figures) {
            row.insert(row.end(), {massText(*recipe.figures), waterText(*recipe.figures),
                                   shortestText(recipe.figures->volume)});
        } else {
            row.insert(row.end(), 3, std::string());
        }
        row.push_back(std::to_string(entry.slot));
        if (recipe.figures) {
            row.insert(row.end(),
                       {titrantReagent,
                        shortestText(Recipe::titrantMolarity(recipe.figures->concentration))});
        } else {
            row.insert(row.end(), 2, std::string());
        }
        if (recipe.temperature) {
            for (std::string& field : temperatureCsv(*recipe.temperature)) {
                row.push_back(std::move(field));
            }
        } else if (withTemperature) {
            row.insert(row.end(), temperatureCsvHeader().size(), std::string());
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string recipeAsText(const WorkedRecipe& worked) {
    std::string text = std::string(listHeading) + "\n";
    if (worked.entries.empty()) {
        text += std::string(BufferData::noSuitableBuffersText) + "\n";
    }
    for (const ListEntry& entry : worked.entries) {
        text += entry.name + "\n";
    }
    for (const EntryRecipe& recipe : worked.recipes) {
        text += "\n" + recipe.display.caption + "\n";
        for (const std::string& line : recipeLines(recipe.display.text)) {
            text += line + "\n";
        }
        if (recipe.temperature) {
            text += recipe.temperature->line + "\n";
        }
    }
    return text;
}

QJsonObject recipeJsonMembers(const WorkedRecipe& worked, bool all) {
    QJsonObject answer;
    answer.insert("inputs", QJsonObject{{"pH", fieldAsJson(worked.pH)},
                                        {"concentration_mM", fieldAsJson(worked.concentration)},
                                        {"volume_ml", fieldAsJson(worked.volume)}});
    QJsonArray entries;
    for (std::size_t i = 0; i < worked.entries.size(); ++i) {
        const ListEntry& entry = worked.entries[i];
        entries.append(
            QJsonObject{{"position", static_cast<int>(i + 1)},
                        {"record", entry.slot},
                        {"name", qText(entry.record->name)},
                        {"pKa", shortestValue(entry.record->pKa)},
                        {"distance", shownDistance(worked.pH.value, rankedPKa(worked, entry))},
                        {"text", qText(entry.name)}});
    }
    answer.insert("entries", entries);
    if (all) {
        QJsonArray recipes;
        for (const EntryRecipe& recipe : worked.recipes) {
            QJsonObject object;
            addRecipe(object, worked, recipe);
            recipes.append(object);
        }
        answer.insert("recipes", recipes);
    } else if (!worked.recipes.empty()) {
        addRecipe(answer, worked, worked.recipes.front());
    }
    return answer;
}

std::string recipeAsJson(const WorkedRecipe& worked, bool all) {
    QJsonObject answer = answerObject();
    const QJsonObject members = recipeJsonMembers(worked, all);
    for (auto member = members.begin(); member != members.end(); ++member) {
        answer.insert(member.key(), member.value());
    }
    return QJsonDocument(answer).toJson(QJsonDocument::Indented).toStdString();
}

std::string recipeAsCsv(const WorkedRecipe& worked) {
    const bool withTemperature = worked.temperature.has_value();
    std::string csv = csvRecord(recipeCsvHeader(withTemperature));
    for (const std::vector<std::string>& row : recipeCsvRows(worked, withTemperature)) {
        csv += csvRecord(row);
    }
    return csv;
}

} // namespace App
