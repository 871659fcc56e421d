/*
 * Builds the plain strings a screen reader speaks: a buffer's name with its pKa, a caption
 * stripped to a control name, and the recipe's working steps run together as sentences.
 */
#include "ui/spoken_text.h"

#include "core/recipe.h"
#include "entry/format_text.h"

namespace Gui {

std::string spokenEntryName(const BufferData::BufferRecord& record,
                            const NumberText::NumberFormat& marks) {
    return record.name + ", pKa " +
           NumberText::formatText(static_cast<double>(record.pKa), "0.00", marks);
}

std::string captionAsName(std::string_view caption) {
    constexpr std::string_view blanks = " \t";
    auto trimmed = [&](std::string_view text) {
        const auto first = text.find_first_not_of(blanks);
        // An empty or all-blank text has no first character to keep, and substr() would throw on
        // npos.
        if (first == std::string_view::npos) {
            return std::string_view();
        }
        return text.substr(first, text.find_last_not_of(blanks) - first + 1);
    };
    std::string_view name = trimmed(caption);
    if (name.ends_with(':')) {
        // Trimmed again for blanks left before the colon: " Volume : " gives "Volume :", then
        // "Volume". Only one colon goes.
        name = trimmed(name.substr(0, name.size() - 1));
    }
    return std::string(name);
}

std::string spokenRecipeSteps(double pH, double concentration, double volume, int position,
                              const NumberText::NumberFormat& marks) {
    const auto figures = Recipe::workOut(pH, concentration, volume, position);
    if (!figures) {
        return {};
    }
    std::string sentences;
    for (const std::string& step : Recipe::workingSteps(*figures, marks)) {
        // The space goes between steps only, so "a" and "b" give "a. b."
        if (!sentences.empty()) {
            sentences += ' ';
        }
        sentences += step + '.';
    }
    return sentences;
}

} // namespace Gui
