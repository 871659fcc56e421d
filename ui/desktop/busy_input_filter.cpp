#include "ui/desktop/busy_input_filter.h"

#include "ui/desktop/window_system_time.h"

#include <QCoreApplication>
#include <QEvent>
#include <QInputEvent>

namespace Gui {

namespace {

// The print begins a moment after the click or key that asks for it, later on a slow scheduler
// that is asked for the printer first; what the user did in that moment waited with the rest.
// Input from further back was handled before the click, in order.
constexpr qint64 startAllowance = 5000; // ms

// What the user does with the mouse, the keys, a pen or a finger, as the window system hands it
// on; focus, painting, the window manager's messages and close requests are not among it.
bool isUserInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::NativeGesture:
        return true;
    default:
        return false;
    }
}

bool drop(QEvent& event) {
    // Taken as handled by the focus widget, a key looks for no shortcut (a menu's Alt+F) either.
    if (event.type() == QEvent::ShortcutOverride) {
        event.accept();
    }
    return true;
}

} // namespace

BusyInputFilter::~BusyInputFilter() {
    remove();
}

void BusyInputFilter::begin() {
    busy_ = true;
    stale_.reset();
    busyFor_.start();
    install();
}

void BusyInputFilter::end() {
    if (!busy_) {
        return;
    }
    busy_ = false;
    // The input of the busy time is still to come, from Qt's queue or from the server. Without
    // the window system's clock there is no telling it from what follows, so it goes through.
    const std::optional<std::uint32_t> now = windowSystemTime();
    if (!now) {
        remove();
        return;
    }
    const auto busyFor = static_cast<std::uint32_t>(busyFor_.elapsed() + startAllowance);
    stale_ = Span{*now - busyFor, *now};
}

void BusyInputFilter::install() {
    if (!installed_ && QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->installEventFilter(this);
        installed_ = true;
    }
}

void BusyInputFilter::remove() {
    if (installed_ && QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->removeEventFilter(this);
    }
    installed_ = false;
}

bool BusyInputFilter::eventFilter(QObject* watched, QEvent* event) {
    // Only what comes from the window system; events the program sends itself stay.
    if (!event->spontaneous() || !isUserInput(event->type())) {
        return QObject::eventFilter(watched, event);
    }
    if (busy_) {
        return drop(*event);
    }
    // Judged where the window system hands the event to a window, before Qt passes it on to a
    // widget; a key's ShortcutOverride goes to the focus widget first.
    const auto* input = dynamic_cast<const QInputEvent*>(event);
    if (!stale_ || input == nullptr ||
        (!watched->isWindowType() && event->type() != QEvent::ShortcutOverride)) {
        return QObject::eventFilter(watched, event);
    }
    const auto stamp = static_cast<std::uint32_t>(input->timestamp());
    if (madeAfter(stamp, stale_->to)) {
        // The window system hands input on in the order it was made: from the first event made
        // after the busy time on, none is stale any more.
        remove();
        stale_.reset();
    } else if (madeAfter(stamp, stale_->from)) {
        return drop(*event);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace Gui
