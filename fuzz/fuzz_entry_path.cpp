// The whole entry path, as the main window runs it: three field texts go through validateEntry
// with the fields' ranges and patterns (pasted as they are, or typed key by key through
// filterNumericKey), an accepted pH runs the search, and the recipe is worked out for a list
// position. A refused field gets its range message once, before it is emptied and focused; an
// accepted one holds a number in range; with every value in range the recipe is complete and
// its text never holds "nan", "inf" or an exponent, and without one it is neutral.
//
// Input: byte 1 picks the marks; byte 2 the list position (low six bits, minus one) and, in its
// top bit, typing instead of pasting; the rest is the pH, concentration and volume texts,
// separated by line feeds.

#include "core/buffer_search.h"
#include "core/recipe.h"
#include "entry/parse_number.h"
#include "fuzz/fake_field.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/number_oracle.h"

#include <array>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

namespace {

struct FieldRule {
    int min;
    int max;
    const char* pattern;
};

constexpr std::array<FieldRule, 3> fieldRules{{
    {1, 13, "###0.0"},   // pH
    {1, 250, "###0.00"}, // concentration
    {10, 500, "###0"},   // volume
}};

std::vector<std::string_view> fieldTexts(std::string_view rest) {
    std::vector<std::string_view> texts;
    while (texts.size() < fieldRules.size() - 1) {
        const std::size_t end = rest.find('\n');
        if (end == std::string_view::npos) {
            break;
        }
        texts.push_back(rest.substr(0, end));
        rest.remove_prefix(end + 1);
    }
    texts.push_back(rest);
    texts.resize(fieldRules.size());
    return texts;
}

// What reaches a field when the text is typed: only the keys the filter hands on.
std::string typedText(std::string_view keys, const NumberText::NumberFormat& marks) {
    std::vector<std::string> log;
    Fuzz::FakeField field("", "", log);
    for (const char c : keys) {
        const auto key = static_cast<EntryChecks::KeyCode>(static_cast<unsigned char>(c));
        const EntryChecks::KeyCode passed =
            EntryChecks::filterNumericKey(key, &field, nullptr, marks);
        std::string text = field.text();
        if (passed == 8) {
            if (!text.empty()) {
                text.pop_back();
            }
        } else if (passed != 0 && passed != 13) {
            text += static_cast<char>(passed);
        }
        field.setText(text);
    }
    return field.text();
}

// The field's check, with every effect it may have; gives the accepted text, or "" when the
// field was refused or left empty.
std::string checkField(const std::string& text, const FieldRule& rule,
                       const NumberText::NumberFormat& marks) {
    std::vector<std::string> log;
    Fuzz::FakeField field(text, rule.pattern, log);
    Fuzz::FakePrompt prompt(log);
    const bool accepted = EntryChecks::validateEntry(field, rule.min, rule.max, marks, prompt);

    const auto number = Fuzz::expectedNumber(text, marks);
    const bool inRange = number && *number >= rule.min && *number <= rule.max;
    if (text.empty()) {
        Fuzz::require(accepted && log.empty(), "an empty field was not passed untouched", text);
        return {};
    }
    if (!inRange) {
        const std::vector<std::string> refusal{"message:Please Enter a numeric value between " +
                                                   std::to_string(rule.min) + " and " +
                                                   std::to_string(rule.max),
                                               "text:", "focus"};
        Fuzz::require(!accepted, "a value out of range or no number was accepted", text);
        Fuzz::require(log == refusal,
                      "a refusal was not: the range message once, then emptied, then focused",
                      text);
        return {};
    }
    Fuzz::require(accepted, "a number in range was refused", text);
    Fuzz::require(log.size() == 1 && log[0].rfind("text:", 0) == 0,
                  "an accepted field was not just reformatted", text);
    const std::string shown = field.text();
    const auto value = NumberText::parseNumber(shown, marks);
    Fuzz::require(value && *value >= rule.min && *value <= rule.max,
                  "the reformatted text is no number in range", shown);
    return shown;
}

bool holdsExponent(std::string_view text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        const char next = text[i + 1];
        if ((text[i] == 'e' || text[i] == 'E') &&
            (std::isdigit(static_cast<unsigned char>(next)) || next == '+' || next == '-')) {
            return true;
        }
    }
    return false;
}

bool holdsWord(std::string_view text, std::string_view word) {
    std::string lower(text);
    for (char& c : lower) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return lower.find(word) != std::string::npos;
}

// The number that stands between `before` and `after` in the recipe text.
std::optional<double> numberBetween(std::string_view text, std::string_view before,
                                    std::string_view after) {
    const std::size_t start = text.find(before);
    if (start == std::string_view::npos) {
        return std::nullopt;
    }
    const std::size_t from = start + before.size();
    const std::size_t end = text.find(after, from);
    if (end == std::string_view::npos) {
        return std::nullopt;
    }
    return NumberText::parseNumber(text.substr(from, end - from), {".", ""});
}

void checkRecipe(const std::array<std::string, 3>& shown, int position,
                 const NumberText::NumberFormat& marks, std::string_view input) {
    using namespace BufferData;
    const double pH = EntryChecks::textToNumber(shown[0], marks);
    const double concentration = EntryChecks::textToNumber(shown[1], marks);
    const double volume = EntryChecks::textToNumber(shown[2], marks);
    const Recipe::Display display =
        Recipe::recipeDisplay(pH, concentration, volume, position, marks);

    const bool complete =
        pH != 0 && concentration != 0 && volume != 0 && position >= 0 && position < suitableCount;
    if (!complete) {
        Fuzz::require(display.caption == "Recipe" && display.text.empty(),
                      "a recipe was built without every value or a selected entry", input);
        return;
    }
    const BufferRecord& record = buffers[suitableIndex[position + 1]];
    Fuzz::require(std::fabs(static_cast<double>(record.pKa) - pH) <= 0.5 + 1e-6,
                  "the selected buffer's pKa lies further than 0.5 from the pH", input);
    Fuzz::require(display.caption == "Recipe for " + record.name + " buffer:",
                  "the caption does not name the selected buffer", display.caption);

    const std::string& text = display.text;
    Fuzz::require(!holdsWord(text, "nan") && !holdsWord(text, "inf"), "the recipe holds nan or inf",
                  text);
    Fuzz::require(!holdsExponent(text), "the recipe holds a number with an exponent", text);
    Fuzz::require(numberBetween(text, "To obtain", " ml of") == volume,
                  "the recipe's volume differs from the field's", text);
    Fuzz::require(numberBetween(text, " ml of", " mM ") == concentration,
                  "the recipe's concentration differs from the field's", text);
    Fuzz::require(numberBetween(text, "NaOH to pH", " at 25") == pH,
                  "the recipe's pH differs from the field's", text);

    const auto figures = Recipe::workOut(pH, concentration, volume, position);
    Fuzz::require(figures.has_value() && figures->record == &record,
                  "the figures are not those of the selected buffer", input);
    Fuzz::require(std::isfinite(figures->mass) && figures->mass > 0 && figures->mass < 40,
                  "the mass lies outside what the ranges allow", text);
    const double expectedMass = record.molarMass * concentration * volume / 1e6;
    Fuzz::require(std::fabs(figures->mass - expectedMass) <= 1e-6 * expectedMass,
                  "the mass is not molar mass times concentration times volume", text);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::takeLocaleOfTheRun();
    BufferData::loadBufferTable();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Fuzz::Input first = Fuzz::split(data, size);
    const Fuzz::Input second =
        Fuzz::split(reinterpret_cast<const std::uint8_t*>(first.rest.data()), first.rest.size());
    const NumberText::NumberFormat marks = Fuzz::marksFor(first.selector);
    const bool typing = (second.selector & 0x80u) != 0;
    const std::vector<std::string_view> texts = fieldTexts(second.rest);

    // A fresh window: no search has run yet.
    BufferData::findSuitableBuffers(0.0);

    std::array<std::string, 3> shown;
    for (std::size_t f = 0; f < fieldRules.size(); ++f) {
        const std::string text = typing ? typedText(texts[f], marks) : std::string(texts[f]);
        shown[f] = checkField(text, fieldRules[f], marks);
        if (f == 0 && !shown[0].empty()) {
            BufferData::findSuitableBuffers(EntryChecks::textToNumber(shown[0], marks));
        }
    }
    const int position = static_cast<int>(second.selector & 0x3Fu) - 1;
    checkRecipe(shown, position, marks, second.rest);
    return 0;
}
