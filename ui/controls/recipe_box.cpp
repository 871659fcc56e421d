#include "ui/controls/recipe_box.h"

#include <QMouseEvent>
#include <QTextCursor>

namespace Gui {

void RecipeBox::mousePressEvent(QMouseEvent* event) {
    // A press on selected text would make ready to drag it. Without the selection the press
    // does what it does anywhere else: it puts the caret there and starts a new selection.
    if (event->button() == Qt::LeftButton && !(event->modifiers() & Qt::ShiftModifier) &&
        textCursor().hasSelection()) {
        QTextCursor cursor = textCursor();
        cursor.clearSelection();
        setTextCursor(cursor);
    }
    QPlainTextEdit::mousePressEvent(event);
}

} // namespace Gui
