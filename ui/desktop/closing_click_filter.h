#pragma once

// Drops the second click of a double-click whose first click closed one of the program's
// dialogs, so that one gesture has one effect.

#include <QObject>
#include <QPointer>
#include <QWindow>

class QEvent;
class QWidget;

namespace Gui {

// A dialog closed by a click is gone before the user's hand has finished a double-click; the
// second press lands on whatever lay under the dialog, a window of the program among others,
// and would act there. Every dialog tells closed() when it is hidden; if the click that hid it
// was the last input it took, the press that Qt takes for the second of a double-click (the
// press, its MouseButtonDblClick and the release after it) is dropped wherever it lands, unless
// the same dialog shows there again. Any other press, a deliberate single click, goes its usual
// way and ends the watch.
class ClosingClickFilter final : public QObject {
public:
    // The application's filter, made and installed on first use; every dialog asks for it when
    // it shows, so that the filter sees the click that closes it.
    static ClosingClickFilter& instance();

    // The dialog has been hidden, or its own event loop has ended.
    void closed(const QWidget& dialog);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ClosingClickFilter(QObject* application);

    struct Release {
        QPointer<QWindow> window;
        Qt::MouseButton button = Qt::NoButton;
    };

    // Where the last click was released, while no key or press has come since.
    Release lastRelease_;
    // The dialog the last click closed (its window, while it exists) and the click's button,
    // until the next press.
    Release closedBy_;
    // The button of a dropped press, until its release.
    Qt::MouseButton dropping_ = Qt::NoButton;
};

} // namespace Gui
