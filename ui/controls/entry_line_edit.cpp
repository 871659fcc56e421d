#include "ui/controls/entry_line_edit.h"

#include "ui/access/accessible_text.h"

#include <QFocusEvent>
#include <QScopedValueRollback>
#include <QTimer>
#include <limits>
#include <utility>

namespace Gui {

namespace {

// A field's text alone, for judging a composed character against the text the field will hold
// by the time it goes in.
class TextOnly final : public EntryChecks::EntryField {
public:
    explicit TextOnly(std::string text) : text_(std::move(text)) {}
    std::string text() const override { return text_; }
    void setText(const std::string& text) override { text_ = text; }
    std::string formatPattern() const override { return {}; }
    bool isEnabled() const override { return true; }
    void setFocus() override {}

private:
    std::string text_;
};

} // namespace

EntryLineEdit::EntryLineEdit(const Desktop& desktop, std::string formatPattern, QWidget* parent)
    : FilteredLineEdit(parent), desktop_(desktop), formatPattern_(std::move(formatPattern)) {
    // The fields take text of any length: a long paste must reach the range check whole, not
    // be cut to QLineEdit's default 32767 characters into something that may read as a number.
    setMaxLength(std::numeric_limits<int>::max());
}

std::string EntryLineEdit::text() const {
    return QLineEdit::text().toStdString();
}

void EntryLineEdit::setText(const std::string& text) {
    QLineEdit::setText(QString::fromStdString(text));
}

bool EntryLineEdit::keyPasses(char32_t code) {
    return EntryChecks::filterNumericKey(code, this, next_, desktop_.numberFormat()) != 0;
}

bool EntryLineEdit::composedCharacterPasses(char32_t code, const QString& text) {
    // No next control: a composed character never moves the focus.
    TextOnly field(text.toStdString());
    return EntryChecks::filterNumericKey(code, &field, nullptr, desktop_.numberFormat()) != 0;
}

void EntryLineEdit::setFocus() {
    QWidget::setFocus(Qt::TabFocusReason);
    // A refused value takes the focus back while it is on its way to another control, which Qt
    // names as focused for assistive technology once it is done: the field is named after that.
    if (leaving_) {
        QTimer::singleShot(0, this, [this] { announceFocus(*this); });
    }
}

void EntryLineEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    emit gotFocus();
}

void EntryLineEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // Switching to another window, a message box or a menu opening is not leaving the field,
    // nor is losing the focus because a dialog disabled the window.
    if (!isEnabled()) {
        return;
    }
    switch (event->reason()) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::MouseFocusReason:
    case Qt::ShortcutFocusReason:
    case Qt::OtherFocusReason: {
        const QScopedValueRollback leaving(leaving_, true);
        emit lostFocus();
        break;
    }
    default:
        break;
    }
}

} // namespace Gui
