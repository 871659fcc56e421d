#pragma once

// A single-line numeric entry field: every typed or composed character passes the keystroke
// filter, and leaving the field for another control of the same window is reported as lostFocus.

#include "entry/entry_checks.h"
#include "ui/controls/filtered_line_edit.h"
#include "ui/desktop/desktop.h"

#include <string>

namespace Gui {

class EntryLineEdit : public FilteredLineEdit, public EntryChecks::EntryField {
    Q_OBJECT

public:
    EntryLineEdit(const Desktop& desktop, std::string formatPattern, QWidget* parent = nullptr);

    // Where Enter sends the focus (when that control is enabled); none by default.
    void setNextControl(EntryChecks::FocusTarget* next) { next_ = next; }

    // EntryField, in UTF-8. These hide QLineEdit's QString text()/setText(); reach those
    // through a QLineEdit pointer or reference.
    std::string text() const override;
    void setText(const std::string& text) override;
    std::string formatPattern() const override { return formatPattern_; }
    bool isEnabled() const override { return QWidget::isEnabled(); }
    using QWidget::setFocus;
    // As Tab does it, so the field's text comes selected and typing replaces it: Enter moving on
    // to a field, or back to it from the list, arrives like Tab.
    void setFocus() override;

signals:
    void lostFocus();
    // The field got the focus from another control of its window or when the window opened.
    void gotFocus();

protected:
    bool keyPasses(char32_t code) override;
    bool composedCharacterPasses(char32_t code, const QString& text) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    const Desktop& desktop_;
    std::string formatPattern_;
    EntryChecks::FocusTarget* next_ = nullptr;
    bool leaving_ = false; // while the field's leaving is being answered
};

} // namespace Gui
