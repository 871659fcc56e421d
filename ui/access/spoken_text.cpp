#include "ui/access/spoken_text.h"

#include "core/list_entry_name.h"

namespace Gui {

std::string spokenEntryName(const BufferData::BufferRecord& record,
                            const NumberText::NumberFormat& marks) {
    return BufferData::listEntryName(record, marks);
}

std::string captionAsName(std::string_view caption) {
    constexpr std::string_view blanks = " \t";
    auto trimmed = [&](std::string_view text) {
        const auto first = text.find_first_not_of(blanks);
        if (first == std::string_view::npos) {
            return std::string_view();
        }
        return text.substr(first, text.find_last_not_of(blanks) - first + 1);
    };
    std::string_view name = trimmed(caption);
    if (name.ends_with(':')) {
        name = trimmed(name.substr(0, name.size() - 1));
    }
    return std::string(name);
}

std::string spokenRecipeSteps(const std::vector<std::string>& steps) {
    std::string sentences;
    for (const std::string& step : steps) {
        if (!sentences.empty()) {
            sentences += ' ';
        }
        sentences += step + '.';
    }
    return sentences;
}

} // namespace Gui
