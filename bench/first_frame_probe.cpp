#include "bench/first_frame_probe.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace Bench {
namespace {

class FirstFrameProbe : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!seen && event->type() == QEvent::Expose) {
            const auto* window = qobject_cast<QWindow*>(watched);
            if (window != nullptr && window->isExposed()) {
                seen = true;
                // Queued, so the clock is read after the expose has been painted and flushed.
                QMetaObject::invokeMethod(this, &FirstFrameProbe::report, Qt::QueuedConnection);
            }
        }
        return false;
    }

private:
    void report() {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        std::printf("%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
        std::fflush(stdout);
        QCoreApplication::quit();
    }

    bool seen = false;
};

} // namespace

void reportFirstFrame(QApplication& app) {
    app.installEventFilter(new FirstFrameProbe(&app));
    // A window that never shows must not stall the runner.
    QTimer::singleShot(20000, &app, [] { std::_Exit(3); });
}

} // namespace Bench
