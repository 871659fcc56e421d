#include "ui/controls/buffer_entry_text.h"

#include "entry/format_text.h"
#include "entry/utf8_text.h"

namespace Gui {

std::string bufferEntryText(const BufferData::BufferRecord& record,
                            const NumberText::NumberFormat& marks) {
    constexpr std::size_t nameColumn = 18;
    std::string entry = record.name;
    const std::size_t nameLength = NumberText::Utf8::length(record.name);
    if (nameLength < nameColumn) {
        entry.append(nameColumn - nameLength, ' ');
    }
    entry += "\t\t";

    const std::string pKa = NumberText::formatText(
        NumberText::formatText(static_cast<double>(record.pKa), "0.00", marks), "@@@@@", marks);
    if (pKa.starts_with(' ')) {
        entry += ' ';
    }
    entry += pKa;
    return entry;
}

} // namespace Gui
