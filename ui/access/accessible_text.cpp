#include "ui/access/accessible_text.h"

#include "ui/access/spoken_text.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QLabel>
#include <QListWidget>

namespace Gui {

void nameAfterCaption(QWidget& control, const QLabel& caption) {
    // setAccessibleName announces the change itself, and only a real one.
    control.setAccessibleName(QString::fromStdString(captionAsName(caption.text().toStdString())));
}

void setSpokenName(QListWidgetItem& entry, const QString& name) {
    entry.setData(Qt::AccessibleTextRole, name);
}

void describeSelectedEntry(QListWidget& list, const QString& description) {
    for (int row = 0; row < list.count(); ++row) {
        QListWidgetItem& entry = *list.item(row);
        const QString wanted = entry.isSelected() ? description : QString();
        if (entry.data(Qt::AccessibleDescriptionRole).toString() == wanted) {
            continue;
        }
        entry.setData(Qt::AccessibleDescriptionRole, wanted);
        // Item views pass a change of an entry's data on as a table change only, which the
        // desktop's accessibility bus does not forward as a new description. Only while a tool
        // listens: the event makes the entry's interface, and without a listener nothing would
        // tell that interface when the list is rebuilt under it.
        if (QAccessible::isActive()) {
            QAccessibleEvent changed(&list, QAccessible::DescriptionChanged);
            changed.setChild(row);
            QAccessible::updateAccessibility(&changed);
        }
    }
}

void announceCurrentEntry(QAbstractItemView& view) {
    const QModelIndex current = view.currentIndex();
    if (!QAccessible::isActive() || !current.isValid() || !view.hasFocus()) {
        return;
    }
    // A list's entries are its accessible children by row, as Qt numbers them after an arrow key.
    QAccessibleEvent focused(&view, QAccessible::Focus);
    focused.setChild(current.row());
    QAccessible::updateAccessibility(&focused);
}

void announceFocus(QWidget& control) {
    if (!QAccessible::isActive() || !control.hasFocus()) {
        return;
    }
    QAccessibleEvent focused(&control, QAccessible::Focus);
    QAccessible::updateAccessibility(&focused);
}

} // namespace Gui
