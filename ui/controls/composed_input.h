#pragma once

// Text an input method sends to a single-line field, less the characters the field's filter
// swallows. Each character is judged against the text the field would hold by then, as if the
// characters were typed one after the other.

#include <QInputMethodEvent>
#include <QString>
#include <functional>
#include <memory>

namespace Gui {

// What the field holds when the input method's event arrives.
struct FieldText {
    QString text;
    int cursor = 0;
    int selectionStart = 0; // of a selection of selectionLength characters; 0 for none
    int selectionLength = 0;
};

// Whether `code` may be typed into a field that holds `text`.
using CharacterTest = std::function<bool(char32_t code, const QString& text)>;

// The event with the swallowed characters taken out of its commit and preedit texts; none when
// every character passes. Where a commit loses every character, the text it was to replace
// stays; where the preedit text changes, its formats go with it.
std::unique_ptr<QInputMethodEvent> withoutSwallowedCharacters(const QInputMethodEvent& event,
                                                              const FieldText& field,
                                                              const CharacterTest& passes);

} // namespace Gui
