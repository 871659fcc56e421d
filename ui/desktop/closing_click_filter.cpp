#include "ui/desktop/closing_click_filter.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

namespace Gui {

ClosingClickFilter& ClosingClickFilter::instance() {
    // Owned by the application, so it goes with it and a new application gets a new one.
    static QPointer<ClosingClickFilter> filter;
    if (!filter) {
        filter = new ClosingClickFilter(QCoreApplication::instance());
    }
    return *filter;
}

ClosingClickFilter::ClosingClickFilter(QObject* application) : QObject(application) {
    application->installEventFilter(this);
}

void ClosingClickFilter::closed(const QWidget& dialog) {
    QWindow* window = dialog.windowHandle();
    if (window == nullptr || lastRelease_.window != window) {
        return;
    }
    closedBy_ = {lastRelease_.window, lastRelease_.button};
    // Ahead of the filters installed since, which Qt asks first: a print's busy filter drops the
    // presses of its busy time, and this one must still see each of them to end its watch.
    QCoreApplication* application = QCoreApplication::instance();
    application->removeEventFilter(this);
    application->installEventFilter(this);
}

bool ClosingClickFilter::eventFilter(QObject* watched, QEvent* event) {
    // Judged where the window system hands the event to a window, before Qt passes it on to a
    // widget; events the program sends itself stay.
    if (!event->spontaneous() || !watched->isWindowType()) {
        return QObject::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto& press = static_cast<const QMouseEvent&>(*event);
        auto* window = static_cast<QWindow*>(watched);
        // Qt marks the press it makes a double-click of; one with the same button as the click
        // that closed the dialog follows that click, since any press in between ends the watch.
        // The dialog's window may be gone by now (a message box lives as long as its showing).
        const bool second = closedBy_.button != Qt::NoButton &&
                            press.button() == closedBy_.button &&
                            press.flags().testFlag(Qt::MouseEventCreatedDoubleClick) &&
                            !(window == closedBy_.window && window->isVisible());
        closedBy_ = {};
        lastRelease_ = {};
        dropping_ = second ? press.button() : Qt::NoButton;
        return second;
    }
    case QEvent::MouseButtonDblClick:
        return static_cast<const QMouseEvent*>(event)->button() == dropping_ &&
               dropping_ != Qt::NoButton;
    case QEvent::MouseButtonRelease: {
        const Qt::MouseButton button = static_cast<const QMouseEvent*>(event)->button();
        if (dropping_ != Qt::NoButton && button == dropping_) {
            dropping_ = Qt::NoButton;
            return true;
        }
        lastRelease_ = {static_cast<QWindow*>(watched), button};
        break;
    }
    case QEvent::KeyPress:
        // A dialog closed by a key after a click was not closed by the click.
        lastRelease_ = {};
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace Gui
