#include "printing/printer_device.h"

#include "entry/number_text.h"

namespace Printing {

std::string numberItemText(double value, const NumberText::NumberFormat& marks) {
    std::string text = NumberText::numberText(value);
    if (const auto mark = text.find('.'); mark != std::string::npos) {
        text.replace(mark, 1, marks.decimal);
    }
    return text + ' ';
}

} // namespace Printing
