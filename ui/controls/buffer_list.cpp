#include "ui/controls/buffer_list.h"

#include "ui/access/accessible_text.h"

#include <QKeyEvent>
#include <QTimer>

namespace Gui {

BufferList::BufferList(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSortingEnabled(false);
    // Entries never scroll sideways; their pKa column is laid out by the delegate.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

int BufferList::selectedPosition() const {
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.front().row();
}

void BufferList::focusInEvent(QFocusEvent* event) {
    QListWidget::focusInEvent(event);
    // Qt names the list itself as the focused object once the focus has come; the current entry
    // is named after that, so it is what a screen reader reads.
    QTimer::singleShot(0, this, [this] { announceCurrentEntry(*this); });
}

void BufferList::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter) {
        emit enterPressed();
    }
    // Enter itself goes on as it came.
    QListWidget::keyPressEvent(event);
}

QItemSelectionModel::SelectionFlags BufferList::selectionCommand(const QModelIndex& index,
                                                                 const QEvent* event) const {
    // A selection by the user always names an entry, and never takes one away.
    if (!index.isValid()) {
        return QItemSelectionModel::NoUpdate;
    }
    const QItemSelectionModel::SelectionFlags command = QListWidget::selectionCommand(index, event);
    if (command & (QItemSelectionModel::Deselect | QItemSelectionModel::Toggle)) {
        return QItemSelectionModel::NoUpdate;
    }
    return command;
}

} // namespace Gui
