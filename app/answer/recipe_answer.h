#pragma once

// Answers a recipe asked for on the command line (--ph ...), or the buffer table (--list),
// without a window: as text, JSON or CSV on stdout without Qt's GUI at all (the locale's marks
// come from QtCore's QLocale, as the window's do; the JSON is QtCore's). The PDF of --pdf is
// the GUI module's (app/answer/recipe_pdf.h).

#include "app/answer/recipe_question.h"
#include "app/answer/recipe_session.h"
#include "entry/number_format.h"

#include <optional>
#include <string>

namespace App {

// Answers a recipe or the table asked for as text, JSON or CSV (not --pdf: the GUI module's)
// on stdout; the exit status.
int answerRecipeQuestion(const RecipeQuestion& question);

// The question worked out in the given marks; empty when a value is refused or the entry asked
// for is not in the list, which has then been said on stderr.
std::optional<WorkedRecipe> workOutAsked(const RecipeQuestion& question,
                                         const NumberText::NumberFormat& marks);

// "taloren: <message>" on stderr.
void complain(const std::string& message);

} // namespace App
