#pragma once

// The recipe box: read-only text the user selects and copies, and never drags anywhere.

#include <QPlainTextEdit>

namespace Gui {

class RecipeBox final : public QPlainTextEdit {
    Q_OBJECT

public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

} // namespace Gui
