#pragma once

// What the command line asks the answers for: a recipe (--ph and the options that go with it),
// a recipe for each row of a file (--batch) or the buffer table (--list), and in which form. Read
// by app/start/command_line.h; the answers take it as it was read and never look at the command
// line themselves.

#include <optional>
#include <string>

namespace App {

// What --ph and its companions ask for. Values are kept as the texts given: they go through
// the same checks as text typed into the window's fields.
struct RecipeQuestion {
    std::optional<std::string> pH;
    std::optional<std::string> concentration;
    std::optional<std::string> volume;
    std::optional<std::string> buffer; // --buffer NAME: an entry by its name, any case
    std::optional<std::string> entry;  // --entry N: an entry by its position, from 1
    bool all = false;                  // --all: the recipe of every entry, in the list's order
    bool json = false;
    bool csv = false;
    std::optional<std::string> pdf;         // --pdf FILE
    std::optional<std::string> temperature; // --temperature C: the pH at C °C, 4 to 60
    bool list = false;                      // --list: the buffer table itself, no recipe
    // --batch FILE: a question a row of a CSV file ("-": standard input), answered in turn.
    std::optional<std::string> batch;
};

} // namespace App
