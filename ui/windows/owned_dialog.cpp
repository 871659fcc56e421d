#include "ui/windows/owned_dialog.h"

#include "ui/desktop/closing_click_filter.h"
#include "ui/desktop/fixed_size_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QShowEvent>
#include <QWindow>

namespace Gui {

OwnedDialog::OwnedDialog(QWidget* owner, OwnerEnabling setOwnerEnabled)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      owner_(owner ? owner->window() : nullptr), setOwnerEnabled_(std::move(setOwnerEnabled)) {
    if (!setOwnerEnabled_) {
        setOwnerEnabled_ = [this](bool enabled) {
            if (owner_) {
                owner_->setEnabled(enabled);
            }
        };
    }
    refuseMaximising(*this);
}

OwnedDialog::~OwnedDialog() {
    if (holdsOwner_) {
        holdsOwner_ = false;
        setOwnerEnabled_(true);
    }
}

void OwnedDialog::holdOwner() {
    if (holdsOwner_) {
        return;
    }
    holdsOwner_ = true;
    setOwnerEnabled_(false);
    // The owner's own events come to the owner first; clicks on its disabled controls end up
    // at the owner as they go unanswered up the parents.
    if (owner_) {
        owner_->installEventFilter(this);
    }
}

void OwnedDialog::releaseOwner() {
    if (!holdsOwner_) {
        return;
    }
    holdsOwner_ = false;
    if (owner_) {
        owner_->removeEventFilter(this);
    }
    setOwnerEnabled_(true);
    // The window manager would hand the keyboard back to the owner; do it at once.
    if (owner_ && owner_->isVisible()) {
        owner_->activateWindow();
    }
}

bool OwnedDialog::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        if (isVisible()) {
            // Every activation, also after the user switched to another program and back.
            holdOwner();
        } else if (owner_ && owner_->isVisible()) {
            // An activation asked for before the hide, read back after it: the window manager
            // leaves the keyboard with the owner, so Qt must take the owner for active too. Qt
            // asks the window manager for that, which answers, since the hidden dialog is no
            // longer the owner's transient (for a transient's owner Qt would only set the X
            // focus, which the owner holds already, and nothing would change).
            owner_->activateWindow();
        }
    }
    return QDialog::event(event);
}

bool OwnedDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == windowHandle() && event->type() == QEvent::Expose && activateWhenExposed_ &&
        isVisible() && windowHandle()->isExposed()) {
        activateWhenExposed_ = false;
        activateWindow();
    }
    if (watched == owner_ && holdsOwner_ && isVisible()) {
        switch (event->type()) {
        case QEvent::Close:
            // A window blocked by a dialog does not close; the dialog shows where it is.
            event->ignore();
            bringToFront();
            return true;
        case QEvent::WindowActivate:
        case QEvent::MouseButtonPress:
            // Asked for after the owner's activation has run its course.
            QMetaObject::invokeMethod(this, &OwnedDialog::bringToFront, Qt::QueuedConnection);
            break;
        case QEvent::WindowStateChange:
            if (!(owner_->windowState() & Qt::WindowMinimized)) {
                QMetaObject::invokeMethod(this, &OwnedDialog::bringToFront, Qt::QueuedConnection);
            }
            break;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void OwnedDialog::bringToFront() {
    if (!holdsOwner_ || !isVisible()) {
        return;
    }
    if (windowState() & Qt::WindowMinimized) {
        setWindowState(windowState() & ~Qt::WindowMinimized);
    }
    raise();
    activateWindow();
}

void OwnedDialog::showEvent(QShowEvent* event) {
    // Transient for the owner, set once the native window exists and before it is mapped:
    // creating it any earlier would make the first placement ignore the window frame.
    if (owner_ && windowHandle()) {
        windowHandle()->setTransientParent(owner_->windowHandle());
    }
    if (windowHandle() && !event->spontaneous()) {
        ClosingClickFilter::instance(); // watching from before the click that closes the dialog
        activateWhenExposed_ = true;
        windowHandle()->removeEventFilter(this); // once, however often it is shown
        windowHandle()->installEventFilter(this);
    }
    QDialog::showEvent(event);
}

void OwnedDialog::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    // Minimising hides the window too, as a spontaneous event; the dialog still keeps the owner.
    if (!event->spontaneous()) {
        activateWhenExposed_ = false;
        // Transient again once it shows; hidden, it is nobody's, and so before the owner is
        // activated. For the owner of a transient that Qt takes for active, Qt only moves the X
        // focus to it, and nothing changes where the X focus is with the owner already: after a
        // restore from minimised the window manager may leave it there while Qt has read the
        // dialog's own request back as its activation. Qt would then keep the hidden dialog for
        // active for good. Asked of the window manager, the owner's activation is read back as
        // one, wherever the X focus is.
        if (windowHandle()) {
            windowHandle()->setTransientParent(nullptr);
        }
        releaseOwner();
        ClosingClickFilter::instance().closed(*this);
    }
}

} // namespace Gui
