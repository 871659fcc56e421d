#pragma once

// The list of suitable buffers. It takes the focus like the entry fields (FocusTarget, so Enter
// in the volume field can move on to it) and reports Enter, which the main window answers.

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
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace Gui
