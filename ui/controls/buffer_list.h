#pragma once

// The list of suitable buffers. It takes the focus like the entry fields (FocusTarget, so Enter
// in the volume field can move on to it) and reports Enter, which the main window answers.
// While it shows entries one of them stays selected: the user can choose another, but neither
// a click on the blank area below the entries nor Ctrl with a click or the space bar leaves the
// list without a selection. Only the program clears it, when it fills the list afresh.

#include "entry/entry_checks.h"

#include <QListWidget>

namespace Gui {

class BufferList : public QListWidget, public EntryChecks::FocusTarget {
    Q_OBJECT

public:
    explicit BufferList(QWidget* parent = nullptr);

    // The selected position, counted from 0; -1 while nothing is selected.
    int selectedPosition() const;

    bool isEnabled() const override { return QWidget::isEnabled(); }
    using QWidget::setFocus;
    void setFocus() override { QWidget::setFocus(Qt::OtherFocusReason); }

signals:
    void enterPressed();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;
};

} // namespace Gui
