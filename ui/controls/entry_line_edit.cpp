#include "ui/controls/entry_line_edit.h"

#include "ui/controls/typed_character.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <limits>
#include <utility>

namespace Gui {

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
    // Keys that type nothing (arrows, Home, Delete, shortcuts such as Ctrl+C) give 0 and go to
    // the field as usual; a character typed with Alt, Super or AltGr held is judged like any.
    const EntryChecks::KeyCode code = keyPressCode(*event).value_or(0);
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
