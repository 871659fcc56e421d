#pragma once

// The preparation recipe for the buffer at a list position of the latest search: the figures
// (shared by the screen and the printed page) and the screen's caption and text.

#include "core/buffer_search.h"
#include "entry/number_format.h"

#include <optional>
#include <string>
#include <vector>

namespace Recipe {

struct Figures {
    const BufferData::BufferRecord* record = nullptr; // the table record behind the position
    double pH = 0.0;
    double concentration = 0.0; // mM
    double volume = 0.0;        // ml
    float mass = 0.0f;          // g to weigh
    double water = 0.0;         // ml to dissolve in
};

// (molarMass * concentration) * (volume / 1000000) in 64-bit, stored once as a 32-bit float.
float massToWeigh(float molarMass, double concentration, double volume);
// volume - volume * 0.2
double waterToDissolveIn(double volume);
// The molarity of the NaOH to titrate with: 1 M above 20 mM, else 0.1 M.
double titrantMolarity(double concentration);
// "Titrate with 1 M " above 20 mM, else "Titrate with 0.1 M ".
std::string titrantPhrase(double concentration);

// Nothing (the neutral state) when a value is 0 or not finite, or no list entry is selected
// (position -1 or beyond the latest search's results). Position p reads result slot p + 1.
std::optional<Figures> workOut(double pH, double concentration, double volume, int position);

// The three working steps, as the screen shows them between the heading and the notice:
// what to dissolve in how much water, the titration, and the volume to make up.
std::vector<std::string> workingSteps(const Figures& figures,
                                      const NumberText::NumberFormat& marks);

struct Display {
    std::string caption;            // "Recipe" in the neutral state
    std::string text;               // lines joined by CR LF; empty in the neutral state
    std::vector<std::string> steps; // the working steps within text; none in the neutral state
};

// The caption "Recipe for <name> buffer:" and the eight-line recipe, or "Recipe" and an empty
// text in the neutral state. marks only affect the mass and the water; the other numbers are
// written with ".".
Display recipeDisplay(double pH, double concentration, double volume, int position,
                      const NumberText::NumberFormat& marks);

} // namespace Recipe
