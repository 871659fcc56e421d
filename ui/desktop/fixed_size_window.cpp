#include "ui/desktop/fixed_size_window.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace Gui {

namespace {

// A compositor answers within a round trip; one that never does leaves the window as it was.
constexpr int answerWaitMs = 3000;

class MaximiseRefusal final : public QObject {
public:
    explicit MaximiseRefusal(QWidget& window) : QObject(&window), window_(window) {
        window.installEventFilter(this);
        giveUp_.setSingleShot(true);
        giveUp_.setInterval(answerWaitMs);
        connect(&giveUp_, &QTimer::timeout, this, &MaximiseRefusal::noAnswer);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ && event->type() == QEvent::Show) {
            watch(window_.windowHandle());
        } else if (watched == native_ && event->type() == QEvent::WindowStateChange) {
            // The state arrives while Qt is still taking in the compositor's message; a
            // request made in the midst of it would be measured against the old state.
            QMetaObject::invokeMethod(this, &MaximiseRefusal::compositorAnswered,
                                      Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    enum class Step {
        None,
        Asked,     // the title bar asked to maximise: the window may take any size
        Restoring, // maximised, and asked back to its own state
    };

    // The native window exists from the first showing on; a new one is watched anew.
    void watch(QWindow* native) {
        if (native == nullptr || native == native_) {
            return;
        }
        if (native_) {
            native_->removeEventFilter(this);
            disconnect(native_, nullptr, this, nullptr);
        }
        native_ = native;
        native_->installEventFilter(this);
        // Emitted at once where the title bar asks, before the request has reached the
        // compositor; the compositor's answer comes later as a state change event.
        connect(native_, &QWindow::windowStateChanged, this, &MaximiseRefusal::stateAsked);
    }

    void stateAsked(Qt::WindowState state) {
        if (state != Qt::WindowMaximized || step_ != Step::None) {
            return;
        }
        step_ = Step::Asked;
        native_->setMaximumSize(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
        giveUp_.start();
    }

    void compositorAnswered() {
        const Qt::WindowStates states = native_->windowStates();
        if (states & Qt::WindowMaximized) {
            if (step_ == Step::Asked) {
                step_ = Step::Restoring;
                giveUp_.stop();
                native_->setWindowStates(states & ~Qt::WindowMaximized);
            }
            return;
        }
        // Answers to other things (the window becoming active, say) may come in between.
        if (step_ == Step::Restoring) {
            keepOwnSize();
        }
    }

    void noAnswer() {
        if (step_ != Step::Asked) {
            return;
        }
        // The compositor let the request go; the title bar's next click is to ask again.
        native_->setWindowStates(native_->windowStates() & ~Qt::WindowMaximized);
        keepOwnSize();
    }

    void keepOwnSize() {
        step_ = Step::None;
        native_->setMaximumSize(window_.maximumSize());
    }

    QWidget& window_;
    QPointer<QWindow> native_;
    Step step_ = Step::None;
    QTimer giveUp_;
};

} // namespace

void refuseMaximising(QWidget& window) {
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        new MaximiseRefusal(window);
    }
}

} // namespace Gui
