#include "ui/controls/typed_character.h"

#include <QKeyEvent>

namespace Gui {

std::optional<char32_t> typedCharacter(const QKeyEvent& event) {
    const QList<uint> codes = event.text().toUcs4();
    if (codes.isEmpty()) {
        return std::nullopt;
    }
    const char32_t code = codes.front();
    // Formatting marks are typed even with Ctrl+Shift, which some systems use to enter them.
    if (QChar::category(code) == QChar::Other_Format) {
        return code;
    }
    const Qt::KeyboardModifiers shortcut = event.modifiers() & ~Qt::KeypadModifier;
    if (shortcut == Qt::ControlModifier || shortcut == (Qt::ControlModifier | Qt::ShiftModifier)) {
        return std::nullopt;
    }
    if (QChar::isPrint(code) || QChar::category(code) == QChar::Other_PrivateUse) {
        return code;
    }
    return std::nullopt;
}

std::optional<char32_t> keyPressCode(const QKeyEvent& event) {
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return enterCode;
    case Qt::Key_Backspace:
        return backspaceCode;
    default:
        return typedCharacter(event);
    }
}

} // namespace Gui
