#pragma once

// The printed page of a worked recipe, one copy, as a PDF file: the print's own page code on a
// printer that writes the file. Starts Qt's offscreen platform for the fonts, so it needs no
// display and no printer.

#include "app/recipe_session.h"
#include "entry/number_format.h"

#include <optional>
#include <string>

namespace App {

// Works out the question and writes its page to the file --pdf names; the exit status, with
// what went wrong said on stderr.
int answerWithPdf(const RecipeQuestion& question);

// Empty when the file is written; otherwise why not, and the file is left as it was.
std::optional<std::string> writeRecipePdf(const WorkedRecipe& worked, const std::string& path,
                                          const NumberText::NumberFormat& marks);

} // namespace App
