#pragma once

// The character a key press types into a single-line text field, whatever modifiers are held:
// Alt, Super and AltGr (which some systems report as Ctrl+Alt) type as well. Only Ctrl and
// Ctrl+Shift make a key a shortcut (select all, copy, paste, cut, undo) that types nothing, as
// the text field itself decides.

#include <optional>

class QKeyEvent;

namespace Gui {

// The first code point the key would insert; none for keys that insert nothing (arrows, Home,
// Delete, Tab, Enter, Esc, Ctrl shortcuts).
std::optional<char32_t> typedCharacter(const QKeyEvent& event);

// The character code a field's key filter judges: 13 for Enter, 8 for Backspace, otherwise the
// typed character; none for keys that type nothing.
std::optional<char32_t> keyPressCode(const QKeyEvent& event);

inline constexpr char32_t backspaceCode = 8;
inline constexpr char32_t enterCode = 13;

} // namespace Gui
