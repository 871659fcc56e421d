/*
 * Guards a numeric field in two stages: single keys are filtered while typing, then the whole text
 * is parsed and range-checked on leaving. The filter never sees a paste and knows no range, so
 * validateEntry has to judge the text afresh. Neither stage keeps state between calls; the marks
 * come in each time and must be the same for both.
 */
#include "entry/entry_checks.h"

#include "entry/format_text.h"
#include "entry/parse_number.h"
#include "entry/utf8_text.h"

namespace EntryChecks {

namespace {

constexpr KeyCode backspaceKey = 8;
constexpr KeyCode enterKey = 13;

bool isBlank(std::string_view text) {
    return text.find_first_not_of(' ') == std::string_view::npos;
}

std::string rangeMessage(int min, int max) {
    return "Please Enter a numeric value between " + std::to_string(min) + " and " +
           std::to_string(max);
}

} // namespace

double textToNumber(std::string_view text, const NumberFormat& marks) {
    if (isBlank(text)) {
        return 0.0;
    }
    return NumberText::parseNumber(text, marks).value_or(0.0);
}

KeyCode filterNumericKey(KeyCode key, EntryField* field, FocusTarget* next,
                         const NumberFormat& marks) {
    if (key == backspaceKey) {
        return key;
    }
    if (key == enterKey) {
        if (next != nullptr && next->isEnabled()) {
            next->setFocus();
        }
        return key;
    }
    const std::string mark = NumberText::decimalSeparator(marks);
    // The key is one code point while the mark may span several UTF-8 bytes, so only its first
    // code point is compared.
    if (key == NumberText::Utf8::firstCodePoint(mark)) {
        // With a null field no earlier mark can be found, so the mark passes.
        const bool hasMark = field != nullptr && field->text().find(mark) != std::string::npos;
        return hasMark ? 0 : key;
    }
    if (key >= U'0' && key <= U'9') {
        return key;
    }
    return 0;
}

bool validateEntry(EntryField& field, int min, int max, const NumberFormat& marks,
                   MessagePrompt& prompt) {
    const std::string text = field.text();
    if (text.empty()) {
        return true;
    }
    // Text that is no number (blanks only, a lone mark, a paste) is refused like a value out of
    // range, so an accepted field always holds a number.
    const std::optional<double> value = NumberText::parseNumber(text, marks);
    if (!value || *value < min || *value > max) {
        prompt.showMessage(rangeMessage(min, max));
        field.setText({});
        field.setFocus();
        return false;
    }
    const std::string pattern = field.formatPattern();
    if (!pattern.empty()) {
        // Rounding cannot push the value out of range, because both bounds are whole numbers:
        // 12.96 with "###0.0" becomes 13.0, still within 1 to 13.
        field.setText(NumberText::formatText(text, pattern, marks));
    }
    return true;
}

} // namespace EntryChecks
