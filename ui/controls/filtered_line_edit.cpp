#include "ui/controls/filtered_line_edit.h"

#include "ui/access/accessible_line_edit.h"
#include "ui/controls/composed_input.h"
#include "ui/controls/line_breaks.h"
#include "ui/controls/typed_character.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMetaMethod>
#include <QSignalBlocker>

namespace Gui {

FilteredLineEdit::FilteredLineEdit(QWidget* parent) : QLineEdit(parent) {
    // A dropped text would reach the field unchecked, from a place the user may not even look
    // at; drag and drop is no way of entering a number here.
    setAcceptDrops(false);
    setDragEnabled(false);
    readWholeLine(*this);
}

void FilteredLineEdit::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Paste) && !isReadOnly()) {
        // As QLineEdit decides it: Ctrl+Shift+Insert pastes the X selection.
        const bool selection = QGuiApplication::clipboard()->supportsSelection() &&
                               event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) &&
                               event->key() == Qt::Key_Insert;
        if (pasteWithoutTrailingLineBreak(selection ? QClipboard::Selection
                                                    : QClipboard::Clipboard)) {
            event->accept();
            return;
        }
    }
    // Keys that type nothing (arrows, Home, Delete, shortcuts such as Ctrl+C) have no code and
    // go to the field as usual; a character typed with Alt, Super or AltGr held is judged.
    const std::optional<char32_t> code = keyPressCode(*event);
    if (code && !keyPasses(*code)) {
        event->accept(); // swallowed: the field never sees the key
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void FilteredLineEdit::inputMethodEvent(QInputMethodEvent* event) {
    const FieldText field{QLineEdit::text(), cursorPosition(), std::max(selectionStart(), 0),
                          selectionLength()};
    const auto passes = [this](char32_t code, const QString& text) {
        return composedCharacterPasses(code, text);
    };
    if (const auto kept = withoutSwallowedCharacters(*event, field, passes)) {
        QLineEdit::inputMethodEvent(kept.get());
        event->setAccepted(kept->isAccepted());
        return;
    }
    QLineEdit::inputMethodEvent(event);
}

void FilteredLineEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    QLineEdit::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton) {
        // The field holds one number, and a word of it ("7" of "7.5") is never what is meant.
        selectAll();
        doubleClickedAt_ = event->position().toPoint();
    }
}

void FilteredLineEdit::mouseMoveEvent(QMouseEvent* event) {
    // The hand shaking while the second click is still down would select anew from the text's
    // start to the pointer; only a real drag does that.
    if (doubleClickedAt_ && (event->buttons() & Qt::LeftButton)) {
        if ((event->position().toPoint() - *doubleClickedAt_).manhattanLength() <=
            QApplication::startDragDistance()) {
            return;
        }
        doubleClickedAt_.reset();
    }
    QLineEdit::mouseMoveEvent(event);
}

void FilteredLineEdit::mouseReleaseEvent(QMouseEvent* event) {
    doubleClickedAt_.reset();
    if (event->button() == Qt::MiddleButton && !isReadOnly() &&
        QGuiApplication::clipboard()->supportsSelection()) {
        deselect();
        if (pasteWithoutTrailingLineBreak(QClipboard::Selection)) {
            event->accept();
            return;
        }
    }
    QLineEdit::mouseReleaseEvent(event);
}

void FilteredLineEdit::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu();
    // The menu's Paste item is connected to QLineEdit::paste by its name (so only a disconnect
    // by name undoes it); it pastes as Ctrl+V does instead.
    const QMetaMethod triggered = QMetaMethod::fromSignal(&QAction::triggered);
    const QMetaMethod qtPaste =
        QLineEdit::staticMetaObject.method(QLineEdit::staticMetaObject.indexOfSlot("paste()"));
    for (QAction* action : menu->actions()) {
        if (disconnect(action, triggered, this, qtPaste)) {
            connect(action, &QAction::triggered, this, [this] {
                if (!pasteWithoutTrailingLineBreak(QClipboard::Clipboard)) {
                    paste();
                }
            });
        }
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void FilteredLineEdit::dragEnterEvent(QDragEnterEvent* event) {
    event->ignore();
}

void FilteredLineEdit::dragMoveEvent(QDragMoveEvent* event) {
    event->ignore();
}

void FilteredLineEdit::dropEvent(QDropEvent* event) {
    event->ignore();
}

bool FilteredLineEdit::pasteWithoutTrailingLineBreak(QClipboard::Mode mode) {
    // A value copied from a spreadsheet cell or a terminal line comes with a line break at its
    // end, which no number has. Any other text is pasted by QLineEdit itself.
    const QString clip = QGuiApplication::clipboard()->text(mode);
    const QString pasted = withoutTrailingLineBreak(clip);
    if (pasted == clip) {
        return false;
    }
    // A paste is one step of its own in the undo history, as QLineEdit makes it.
    startNewUndoStep();
    insert(pasted);
    startNewUndoStep();
    return true;
}

void FilteredLineEdit::startNewUndoStep() {
    // QLineEdit ends an undo step whenever the caret moves; its public functions give no other
    // way. The caret steps aside and back, and the selection is put back as it was.
    if (QLineEdit::text().isEmpty()) {
        return;
    }
    const int cursor = cursorPosition();
    const int start = selectionStart();
    const int length = selectionLength();
    const QSignalBlocker quiet(this);
    setCursorPosition(cursor > 0 ? cursor - 1 : cursor + 1);
    setCursorPosition(cursor);
    if (length > 0) {
        if (cursor == start) {
            setSelection(start + length, -length);
        } else {
            setSelection(start, length);
        }
    }
}

} // namespace Gui
