#include "ui/windows/focus_keeper.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QWidget>

namespace Gui {

FocusKeeper::FocusKeeper(QWidget& window) : window_(window) {
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { focusChanged(now); });
}

void FocusKeeper::focusChanged(QWidget* now) {
    if (!now || !window_.isAncestorOf(now) || qobject_cast<QMenuBar*>(now)) {
        return;
    }
    control_ = now;
    if (auto* field = qobject_cast<QLineEdit*>(now)) {
        // Seen before the field's own handling, which drops the selection.
        field->installEventFilter(this);
    }
}

bool FocusKeeper::eventFilter(QObject* watched, QEvent* event) {
    auto* field = qobject_cast<QLineEdit*>(watched);
    if (field && event->type() == QEvent::FocusOut) {
        place_ = {field, field->text(), field->cursorPosition(), field->selectionStart(),
                  field->selectionLength()};
    }
    // An access key gives the menu bar the keyboard, which drops the selection as well; it
    // comes back with the keyboard.
    if (field && event->type() == QEvent::FocusIn &&
        static_cast<const QFocusEvent*>(event)->reason() == Qt::MenuBarFocusReason) {
        restorePlace(*field);
    }
    return QObject::eventFilter(watched, event);
}

void FocusKeeper::giveBack() {
    if (!control_) {
        return;
    }
    control_->setFocus();
    if (auto* field = qobject_cast<QLineEdit*>(control_.data())) {
        restorePlace(*field);
    }
}

void FocusKeeper::restorePlace(QLineEdit& field) {
    if (place_.field != &field || field.text() != place_.text) {
        return;
    }
    if (place_.selectionLength > 0) {
        // The caret stands at the end the selection was made towards.
        const bool backwards = place_.caret == place_.selectionStart;
        const int from =
            backwards ? place_.selectionStart + place_.selectionLength : place_.selectionStart;
        field.setSelection(from, backwards ? -place_.selectionLength : place_.selectionLength);
    } else {
        field.setCursorPosition(place_.caret);
    }
}

} // namespace Gui
