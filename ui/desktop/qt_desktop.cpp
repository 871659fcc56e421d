#include "ui/desktop/qt_desktop.h"

#include "product_facts.h"
#include "ui/desktop/closing_click_filter.h"
#include "ui/desktop/window_frame.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QWidget>

namespace Gui {

namespace {

// A message box centred over its owner by both frames. Qt centres a box by its client area and
// moves it before the window system knows its frame, which puts the client area where the frame
// was meant to go: the box opens shifted up and left by its frame.
class MessageBox final : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event); // gives the box its size for the text
        if (!event->spontaneous() && parentWidget() != nullptr) {
            centreOver(*this, *parentWidget()->window());
        }
    }
};

} // namespace

void QtDesktop::showMessage(const std::string& prompt) {
    // Owned by the active window so it opens over it and blocks it.
    QPointer<QWidget> owner = QApplication::activeWindow();
    MessageBox box(QMessageBox::NoIcon, QString::fromUtf8(Product::title),
                   QString::fromStdString(prompt), QMessageBox::Ok, owner);
    box.button(QMessageBox::Ok)->setIcon(QIcon()); // a plain OK, whatever the style adds
    ClosingClickFilter& closingClicks = ClosingClickFilter::instance();
    box.exec();
    closingClicks.closed(box);
    // Hiding the box leaves no window active until the window manager picks one; the owner gets
    // the keyboard back once the caller is done with it. A caller may hide the owner right after
    // the message, and an activation asked for then would reach the platform after the hide:
    // Qt reads its own request back as the hidden window's activation while the window manager
    // ignores it, and the keys would go nowhere.
    if (owner) {
        QMetaObject::invokeMethod(
            owner,
            [owner] {
                if (owner->isVisible()) {
                    owner->activateWindow();
                }
            },
            Qt::QueuedConnection);
    }
}

void QtDesktop::beep() {
    QApplication::beep();
}

void QtDesktop::setBusyPointer(bool busy) {
    if (busy == busy_) {
        return;
    }
    busy_ = busy;
    if (busy) {
        busyInput_.begin();
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    } else {
        QGuiApplication::restoreOverrideCursor();
        busyInput_.end();
    }
}

void QtDesktop::betweenCopies() {
    // Painting, timers and the window manager's messages run (Qt answers _NET_WM_PING as it
    // reads it). Requests to close a window stay queued, in order, until the print is over and
    // are handled then; so do keys and clicks, which busyInput_ drops once they come.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

NumberText::NumberFormat QtDesktop::numberFormat() const {
    return numberFormatOf(QLocale());
}

void QtDesktop::endProgram() {
    // Every window goes at once, without close events that could veto it; exit() rather than
    // quit() because it leaves the event loop without handling any further event.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        window->hide();
    }
    QCoreApplication::exit(0);
}

} // namespace Gui
