#include "ui/access/accessible_line_edit.h"

#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QLineEdit>
#include <algorithm>

namespace Gui {

namespace {

constexpr const char* wholeLineProperty = "talorenReadsWholeLine";

class WholeLineInterface final : public QAccessibleWidget,
                                 public QAccessibleTextInterface,
                                 public QAccessibleEditableTextInterface {
public:
    explicit WholeLineInterface(QLineEdit* field)
        : QAccessibleWidget(field, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        if (type == QAccessible::EditableTextInterface) {
            return static_cast<QAccessibleEditableTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value) {
            return field()->text();
        }
        return QAccessibleWidget::text(kind);
    }

    void setText(QAccessible::Text kind, const QString& text) override {
        if (kind == QAccessible::Value) {
            field()->setText(text);
        } else {
            QAccessibleWidget::setText(kind, text);
        }
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = true;
        state.readOnly = field()->isReadOnly();
        state.selectableText = true;
        return state;
    }

    // Text.

    void selection(int index, int* start, int* end) const override {
        if (index != 0 || !field()->hasSelectedText()) {
            *start = *end = 0;
            return;
        }
        *start = field()->selectionStart();
        *end = field()->selectionEnd();
    }

    int selectionCount() const override { return field()->hasSelectedText() ? 1 : 0; }

    void addSelection(int start, int end) override { setSelection(0, start, end); }

    void removeSelection(int index) override {
        if (index == 0) {
            field()->deselect();
        }
    }

    void setSelection(int index, int start, int end) override {
        if (index == 0) {
            field()->setSelection(start, end - start);
        }
    }

    int cursorPosition() const override { return field()->cursorPosition(); }

    void setCursorPosition(int position) override { field()->setCursorPosition(position); }

    QString text(int start, int end) const override {
        return field()->text().mid(start, end - start);
    }

    int characterCount() const override { return static_cast<int>(field()->text().size()); }

    // The character's box on the screen, measured from the caret, whose place the field gives.
    QRect characterRect(int offset) const override {
        const QString text = field()->text();
        if (offset < 0 || offset >= text.size()) {
            return {};
        }
        const QFontMetrics metrics(field()->font());
        const QRect caret = field()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const int left = caret.x() + metrics.horizontalAdvance(text.left(offset)) -
                         metrics.horizontalAdvance(text.left(field()->cursorPosition()));
        const int width = std::max(1, metrics.horizontalAdvance(text.mid(offset, 1)));
        return {field()->mapToGlobal(QPoint(left, caret.y())), QSize(width, metrics.height())};
    }

    int offsetAtPoint(const QPoint& point) const override {
        const QPoint local = field()->mapFromGlobal(point);
        return field()->rect().contains(local) ? field()->cursorPositionAt(local) : -1;
    }

    void scrollToSubstring(int start, int end) override {
        field()->setCursorPosition(end);
        field()->setCursorPosition(start);
    }

    // A line edit has no text attributes: its whole text is one run.
    QString attributes(int offset, int* start, int* end) const override {
        if (offset < 0 || offset > characterCount()) {
            *start = *end = -1;
            return {};
        }
        *start = 0;
        *end = characterCount();
        return {};
    }

    // Editable text: through the field, as typing would change it.

    void deleteText(int start, int end) override {
        field()->setText(field()->text().remove(start, end - start));
    }

    void insertText(int offset, const QString& text) override {
        field()->setText(field()->text().insert(offset, text));
    }

    void replaceText(int start, int end, const QString& text) override {
        field()->setText(field()->text().replace(start, end - start, text));
    }

private:
    QLineEdit* field() const { return static_cast<QLineEdit*>(widget()); }
};

QAccessibleInterface* wholeLineFields(const QString&, QObject* object) {
    auto* field = qobject_cast<QLineEdit*>(object);
    if (field != nullptr && field->property(wholeLineProperty).toBool()) {
        return new WholeLineInterface(field);
    }
    return nullptr;
}

} // namespace

void readWholeLine(QLineEdit& field) {
    // Installed factories come before Qt's own; installing twice keeps one.
    QAccessible::installFactory(wholeLineFields);
    field.setProperty(wholeLineProperty, true);
    // An interface made before this, while the field was built, would go on with Qt's runs.
    QAccessibleInterface* existing = QAccessible::queryAccessibleInterface(&field);
    if (dynamic_cast<WholeLineInterface*>(existing) == nullptr && existing != nullptr) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(existing));
    }
}

} // namespace Gui
