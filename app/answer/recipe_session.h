#pragma once

// The window's part in a recipe asked for on the command line: each value typed into its field
// and the field left with Tab, in the window's order (pH, concentration, volume), with the same
// checks and reformatting; the list rebuilt from the pH with its first entry selected, then the
// entry --buffer or --entry chooses (with --temperature the list ranks by the pKa there); the
// recipe worked out for it, or with --all each entry chosen in turn and its recipe worked out.
// Plain C++: the marks come in.

#include "app/answer/recipe_question.h"
#include "app/answer/temperature_answer.h"
#include "core/recipe.h"
#include "entry/number_format.h"

#include <optional>
#include <string>
#include <vector>

namespace App {

// A field as it stands after it was left: its text and what it reads as.
struct FieldValue {
    std::string text;
    double value = 0.0;
};

struct ListEntry {
    const BufferData::BufferRecord* record = nullptr;
    int slot = 0;          // the record's slot in the table, from 1: what joins it to --list
    float distance = 0.0f; // to the pH, the key of the list's order
    std::string name;      // "MES, pKa 6.21", as a screen reader hears it
};

// What the window shows with one entry chosen.
struct EntryRecipe {
    int position = -1;                      // in the list, from 0; -1 for none
    std::optional<Recipe::Figures> figures; // none in the neutral state
    Recipe::Display display;
    // With --temperature, for an entry of the list.
    std::optional<TemperaturePart> temperature;
};

struct WorkedRecipe {
    FieldValue pH;
    FieldValue concentration;
    FieldValue volume;
    // --temperature: the list ranks by the pKa there (core/temperature_shift.h).
    std::optional<FieldValue> temperature;
    std::vector<ListEntry> entries; // in the list's order; empty: "(no suitable buffers found)"
    int position = -1;              // the selected entry, from 0; -1 for none
    std::optional<Recipe::Figures> figures; // none in the neutral state
    Recipe::Display display;
    // The recipes of the answer: with --all one per entry, in the list's order (none for an
    // empty list); otherwise the selected entry's alone, as above.
    // Asked without a concentration or a volume and without an entry chosen: the answer is the
    // list alone, and `recipes` is empty.
    std::vector<EntryRecipe> recipes;
};

struct RecipeSession {
    // Set when the question is answered; otherwise the messages for stderr, one line each,
    // without the program's name.
    std::optional<WorkedRecipe> worked;
    std::vector<std::string> complaints;
    // For stderr as well, beside an answer: each value accepted but read otherwise than it is
    // written, and how it was read; and that a recipe needs values not given.
    std::vector<std::string> notes;
};

// What the messages call the values by: the options, or the columns of a --batch file.
struct ValueNames {
    std::string pH = "--ph";
    std::string concentration = "--concentration";
    std::string volume = "--volume";
    std::string buffer = "--buffer";
    std::string entry = "--entry";
    std::string temperature = "--temperature";
};

// Fills the buffer table if it is empty, and replaces the latest search's result.
RecipeSession workOutRecipe(const RecipeQuestion& question, const NumberText::NumberFormat& marks,
                            const ValueNames& names = {});

} // namespace App
