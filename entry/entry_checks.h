#pragma once

// The checks shared by the three numeric entry fields: reading a field's value, the keystroke
// filter and the range check on leaving a field. Fields, the next control and the message box
// come in through the small interfaces below, so the checks run without any windowing toolkit.

#include "entry/number_format.h"

#include <string>
#include <string_view>

namespace EntryChecks {

using NumberText::NumberFormat;

// A character code as a field's key press hands it over: 8 backspace, 13 Enter, 48-57 digits,
// 44 ",", 46 ".". Returning 0 swallows the key.
using KeyCode = char32_t;

// Any control that can take the focus: a text field or the list.
class FocusTarget {
public:
    virtual ~FocusTarget() = default;
    virtual bool isEnabled() const = 0;
    virtual void setFocus() = 0;
};

// A single-line entry field.
class EntryField : public FocusTarget {
public:
    virtual std::string text() const = 0;
    virtual void setText(const std::string& text) = 0;
    // The formatText pattern the field is reformatted with; empty for none.
    virtual std::string formatPattern() const = 0;
};

// The message box with one prompt and an OK button; returns when the user has closed it.
class MessagePrompt {
public:
    virtual ~MessagePrompt() = default;
    virtual void showMessage(const std::string& prompt) = 0;
};

// The value of a field's text: 0 for empty or blank text, and 0 as well for text that is not a
// finite number (a lone decimal mark, pasted letters, an overflowing paste), so every caller can
// treat it like an empty field; validateEntry refuses such text with the field's range message.
double textToNumber(std::string_view text, const NumberFormat& marks);

// The key code to hand on, 0 to swallow the key. Either pointer may be null. Backspace passes;
// Enter moves the focus to `next` when it is enabled and passes as well; the decimal mark (the
// first code point of decimalSeparator) passes while the field's text does not hold it yet;
// digits pass; everything else is swallowed.
KeyCode filterNumericKey(KeyCode key, EntryField* field, FocusTarget* next,
                         const NumberFormat& marks);

// Checks the field's value against min..max (both included) when the field is left. An empty
// text passes untouched. A value out of range, or a non-empty text that is not a number, is
// refused: "Please Enter a numeric value between <min> and <max>" is shown, and once the prompt
// returns the field is emptied and then given the focus; the result is false. An accepted text
// is reformatted with the field's formatPattern, if it has one.
bool validateEntry(EntryField& field, int min, int max, const NumberFormat& marks,
                   MessagePrompt& prompt);

} // namespace EntryChecks
