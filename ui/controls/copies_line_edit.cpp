#include "ui/controls/copies_line_edit.h"

#include "entry/copies_entry.h"
#include "ui/controls/typed_character.h"

namespace Gui {

CopiesLineEdit::CopiesLineEdit(const QString& text, QWidget* parent) : FilteredLineEdit(parent) {
    setText(text);
}

bool CopiesLineEdit::keyPasses(char32_t code) {
    return code == enterCode || EntryChecks::copiesKeyPasses(code);
}

bool CopiesLineEdit::composedCharacterPasses(char32_t code, const QString&) {
    return EntryChecks::copiesKeyPasses(code);
}

} // namespace Gui
