#pragma once

// Numbers as the JSON and CSV answers write them for other programs: "." in every locale, no
// grouping, and each figure as the program shows it, so that a script reads what a person reads
// on the screen: a 32-bit table value in its shortest text (pKa 6.21, not the 6.2100000381...
// it widens to), the recipe's mass with its four decimals and the water in whole millilitres.
// Plain C++.

#include "core/recipe.h"

#include <string>

namespace App {

// The shortest text that reads back as the same float ("6.21", "195.2", "2"), or double.
std::string shortestText(float number);
std::string shortestText(double number);

// The double of a float's shortest text: what a JSON reader should see for a 32-bit value.
double shortestValue(float number);

// The mass in g as the recipe shows it, "0.9760", and as the number that text reads as.
std::string massText(const Recipe::Figures& figures);
double shownMass(const Recipe::Figures& figures);

// The distance between a pH as its field shows it and a pKa as the list shows it (two
// decimals), worked out from those shown values as a reader would: 0.09 for pH 7.0 and
// pKa 6.91. The list's order follows the exact 32-bit distance instead, which no reader can
// work out from what is shown.
double shownDistance(double pH, float pKa);

// The water in ml as the recipe shows it, rounded to whole millilitres: "80".
std::string waterText(const Recipe::Figures& figures);
double shownWater(const Recipe::Figures& figures);

} // namespace App
