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

} // namespace Gui
