#pragma once

// A worked recipe as the command line prints it: as text, the lines the window shows (the
// list's heading and entries, then each recipe's caption and lines: the chosen entry's, or
// every entry's with --all); as one JSON object; or as CSV, a header and a row per recipe.
// JSON and CSV name every unit in the key or column ("mass_g", "water_ml") and write figures
// as the recipe shows them (app/answer/answer_numbers.h).

#include "app/answer/recipe_session.h"

#include <QJsonObject>
#include <string>
#include <vector>

namespace App {

std::string recipeAsText(const WorkedRecipe& worked);
// With --all (`all`) the recipes are an array under "recipes"; otherwise the one recipe's
// members stand in the answer itself, and with the list alone there are none.
std::string recipeAsJson(const WorkedRecipe& worked, bool all);
std::string recipeAsCsv(const WorkedRecipe& worked);

// The parts --batch answers a row with: the JSON answer's members without the program's name
// and version, the CSV's header and its rows (a record's fields each, unquoted).
QJsonObject recipeJsonMembers(const WorkedRecipe& worked, bool all);
// With the temperature's columns (`withTemperature`), a recipe without its part leaves them
// empty.
std::vector<std::string> recipeCsvHeader(bool withTemperature = false);
std::vector<std::vector<std::string>> recipeCsvRows(const WorkedRecipe& worked,
                                                    bool withTemperature = false);

} // namespace App
