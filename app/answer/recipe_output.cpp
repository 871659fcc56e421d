#include "app/answer/recipe_output.h"

#include "app/answer/answer_numbers.h"
#include "app/answer/csv_text.h"
#include "app/answer/table_output.h"
#include "app/answer/temperature_answer.h"
#include "core/list_entry_name.h"
#include "product_facts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <string_view>

namespace App {

namespace {

// The list's heading in the window.
constexpr const char* listHeading = "Suitable buffer components:";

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
    const QJsonObject titrant{{"reagent", "NaOH"},
                              {"molarity", Recipe::titrantMolarity(figures->concentration)}};
    return QJsonObject{{"mass_g", shownMass(*figures)},
                       {"water_ml", shownWater(*figures)},
                       {"titrant", titrant},
                       {"finalVolume_ml", figures->volume}};
}

// The members of one recipe: the buffer it is for, its figures, the caption and the lines.
void addRecipe(QJsonObject& object, const WorkedRecipe& worked, const EntryRecipe& recipe) {
    object.insert("buffer",
                  recipe.position < 0
                      ? QJsonValue(QJsonValue::Null)
                      : recordAsJson(*worked.entries[recipe.position].record, recipe.position + 1));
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

// A number the field read, or nothing for a field left empty.
std::string inputText(const FieldValue& value) {
    return value.text.empty() ? std::string() : shortestText(value.value);
}

// The CSV columns of a recipe: the inputs, the buffer, the figures.
std::vector<std::string> recipeCsvHeader(bool withTemperature) {
    std::vector<std::string> header{"pH", "concentration_mM", "volume_ml"};
    for (const std::string& column : recordCsvHeader()) {
        header.push_back(column);
    }
    for (const char* column : {"mass_g", "water_ml", "finalVolume_ml"}) {
        header.emplace_back(column);
    }
    if (withTemperature) {
        for (std::string& column : temperatureCsvHeader()) {
            header.push_back(std::move(column));
        }
    }
    return header;
}

} // namespace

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

std::string recipeAsJson(const WorkedRecipe& worked, bool all) {
    QJsonObject answer{{"program", Product::executable}, {"version", Product::version}};
    answer.insert("inputs", QJsonObject{{"pH", fieldAsJson(worked.pH)},
                                        {"concentration_mM", fieldAsJson(worked.concentration)},
                                        {"volume_ml", fieldAsJson(worked.volume)}});
    QJsonArray entries;
    for (std::size_t i = 0; i < worked.entries.size(); ++i) {
        const ListEntry& entry = worked.entries[i];
        entries.append(QJsonObject{{"position", static_cast<int>(i + 1)},
                                   {"name", qText(entry.record->name)},
                                   {"pKa", shortestValue(entry.record->pKa)},
                                   {"distance", shortestValue(entry.distance)},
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
    } else {
        addRecipe(answer, worked, worked.recipes.front());
    }
    return QJsonDocument(answer).toJson(QJsonDocument::Indented).toStdString();
}

std::string recipeAsCsv(const WorkedRecipe& worked) {
    std::string csv = csvRecord(recipeCsvHeader(worked.temperature.has_value()));
    for (const EntryRecipe& recipe : worked.recipes) {
        // A list without entries has no recipe to give a row.
        if (recipe.position < 0) {
            continue;
        }
        std::vector<std::string> row{inputText(worked.pH), inputText(worked.concentration),
                                     inputText(worked.volume)};
        for (std::string& field :
             recordAsCsv(*worked.entries[recipe.position].record, recipe.position + 1)) {
            row.push_back(std::move(field));
        }
        // The neutral recipe, without a concentration or a volume, has no figures.
        if (recipe.figures) {
            row.insert(row.end(), {massText(*recipe.figures), waterText(*recipe.figures),
                                   shortestText(recipe.figures->volume)});
        } else {
            row.insert(row.end(), 3, std::string());
        }
        if (recipe.temperature) {
            for (std::string& field : temperatureCsv(*recipe.temperature)) {
                row.push_back(std::move(field));
            }
        }
        csv += csvRecord(row);
    }
    return csv;
}

} // namespace App
