#include "ui/entry_line_edit.h"

#include "ui/typed_character.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <limits>
#include <utility>

namespace Gui {

namespace {

constexpr EntryChecks::KeyCode backspaceCode = 8;
constexpr EntryChecks::KeyCode enterCode = 13;

// The character code a key hands to the filter; 0 for keys that are not typing (arrows, Home,
// Delete, shortcuts such as Ctrl+C), which the field handles as usual. A character typed with
// Alt, Super or AltGr held is typing like any other.
EntryChecks::KeyCode typedCode(const QKeyEvent& event) {
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return enterCode;
    case Qt::Key_Backspace:
        return backspaceCode;
    default:
        break;
    }
    return typedCharacter(event).value_or(0);
}

} // namespace

EntryLineEdit::EntryLineEdit(const Desktop& desktop, std::string formatPattern, QWidget* parent)
    : QLineEdit(parent), desktop_(desktop), formatPattern_(std::move(formatPattern)) {
    // The fields take text of any length: a long paste must reach the range check whole, not
    // be cut to QLineEdit's default 32767 characters into something that may read as a number.
    setMaxLength(std::numeric_limits<int>::max());
}

std::string EntryLineEdit::text() const {
    return QLineEdit::text().toStdString();
}

void EntryLineEdit::setText(const std::string& text) {
    QLineEdit::setText(QString::fromStdString(text));
}

void EntryLineEdit::keyPressEvent(QKeyEvent* event) {
    const EntryChecks::KeyCode code = typedCode(*event);
    if (code != 0 &&
        EntryChecks::filterNumericKey(code, this, next_, desktop_.numberFormat()) == 0) {
        event->accept(); // swallowed: the field never sees the key
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void EntryLineEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    emit gotFocus();
}

void EntryLineEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // Switching to another window, a message box or a menu opening is not leaving the field,
    // nor is losing the focus because a dialog disabled the window.
    if (!isEnabled()) {
        return;
    }
    switch (event->reason()) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::MouseFocusReason:
    case Qt::ShortcutFocusReason:
    case Qt::OtherFocusReason:
        emit lostFocus();
        break;
    default:
        break;
    }
}

} // namespace Gui
