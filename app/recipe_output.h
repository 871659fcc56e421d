#pragma once

// A worked recipe as the command line prints it: as text, the lines the window shows (the
// list's heading and entries, then the recipe's caption and lines), or as one JSON object.
// Plain C++.

#include "app/recipe_session.h"

#include <string>

namespace App {

std::string recipeAsText(const WorkedRecipe& worked);
std::string recipeAsJson(const WorkedRecipe& worked);

} // namespace App
