#pragma once

// Where the keyboard was in a window while a dialog keeps the window disabled. Disabling a window
// takes the focus from its control, and a text field that loses the focus so drops its selection;
// enabling the window gives the focus back to the same control, and a text field gets back the
// caret and the selection it had, so typing goes on as if no dialog had come between. The same
// holds for the menu bar, which an access key gives the keyboard on the way to a dialog.

#include <QObject>
#include <QPointer>
#include <QString>

class QLineEdit;
class QWidget;

namespace Gui {

class FocusKeeper final : public QObject {
    Q_OBJECT

public:
    // Follows the focus among the window's controls from now on.
    explicit FocusKeeper(QWidget& window);

    // The window is enabled again: the keyboard goes back where it was.
    void giveBack();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void focusChanged(QWidget* now);
    // The field's caret and selection as it last lost the focus, unless its text changed since.
    void restorePlace(QLineEdit& field);

    QWidget& window_;
    // The control that had the focus last; a menu bar holds it only while a menu is in use and
    // is no place to come back to.
    QPointer<QWidget> control_;
    // A text field as it was when it last lost the focus.
    struct TextPlace {
        QPointer<QLineEdit> field;
        QString text;
        int caret = 0;
        int selectionStart = -1;
        int selectionLength = 0;
    } place_;
};

} // namespace Gui
