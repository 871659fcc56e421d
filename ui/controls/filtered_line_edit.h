#pragma once

// A single-line field whose every character passes a filter, however it arrives: a typed key,
// or text an input method composes (dead keys, compose sequences, an input method's commit and
// the text it shows while composing), judged character by character as if typed. A paste is
// not filtered, but loses a trailing line break; the field takes no drops, and a double-click
// selects its whole text, since each field holds one number.

#include <QClipboard>
#include <QLineEdit>
#include <QPoint>
#include <optional>

namespace Gui {

class FilteredLineEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit FilteredLineEdit(QWidget* parent = nullptr);

protected:
    // Whether a key press goes on to the field: `code` as keyPressCode gives it (13 Enter,
    // 8 Backspace, otherwise the typed character). Asked only for keys that have a code.
    virtual bool keyPasses(char32_t code) = 0;
    // Whether a composed character goes into the field while it holds `text`, as the same
    // character typed would. Never asked about Enter or Backspace: in composed text those would
    // be characters to insert, not keys, and are swallowed.
    virtual bool composedCharacterPasses(char32_t code, const QString& text) = 0;

    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Pastes the clipboard less its trailing line break; false, and nothing done, when it ends
    // in none.
    bool pasteWithoutTrailingLineBreak(QClipboard::Mode mode);
    void startNewUndoStep();

    // Where the last double-click was, while its button is still down.
    std::optional<QPoint> doubleClickedAt_;
};

} // namespace Gui
