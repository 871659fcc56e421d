#include "core/list_entry_name.h"

#include "entry/format_text.h"

namespace BufferData {

std::string listEntryName(const BufferRecord& record, const NumberText::NumberFormat& marks) {
    return record.name + ", pKa " +
           NumberText::formatText(static_cast<double>(record.pKa), "0.00", marks);
}

} // namespace BufferData
