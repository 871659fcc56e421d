#pragma once

// The Print dialog's copies field: only digits and Backspace go in, typed or composed; Enter
// goes on to the dialog, whose default button it presses.

#include "ui/controls/filtered_line_edit.h"

namespace Gui {

class CopiesLineEdit final : public FilteredLineEdit {
    Q_OBJECT

public:
    CopiesLineEdit(const QString& text, QWidget* parent = nullptr);

protected:
    bool keyPasses(char32_t code) override;
    bool composedCharacterPasses(char32_t code, const QString& text) override;
};

} // namespace Gui
