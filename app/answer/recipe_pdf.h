#pragma once

// The printed page of a worked recipe, one copy, as PDF: the print's own page code on a
// printer that makes the PDF, then put in place whole (files/file_output.h). Starts Qt's
// offscreen platform for the fonts, so it needs no display and no printer.

#include "app/answer/recipe_session.h"
#include "entry/number_format.h"

#include <cstdint>
#include <optional>
#include <string>

namespace App {

// Works out the question and writes its page where --pdf says (a file, or standard output for
// "-"); the exit status, with what went wrong said on stderr.
int answerWithPdf(const RecipeQuestion& question);

// Empty when the page is written whole; otherwise why not, and a file is left as it was
// (files/file_output.h). With a creation time (seconds since 1970) the PDF's date is that one,
// not the current time.
std::optional<std::string> writeRecipePdf(const WorkedRecipe& worked, const std::string& path,
                                          const NumberText::NumberFormat& marks,
                                          std::optional<std::int64_t> creationTime = {});

} // namespace App
