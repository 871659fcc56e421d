#pragma once

// Answers a recipe asked for on the command line (--ph ...) without a window: as text or JSON
// on stdout without starting Qt's GUI at all (the locale's marks come from QtCore's QLocale, as
// the window's do), or as a PDF file of the printed page through Qt's offscreen platform.

#include <optional>

namespace App {

// The exit status when the command line asks for a recipe; empty when it asks for anything else.
std::optional<int> answerRecipeQuestion(int argc, const char* const* argv);

} // namespace App
