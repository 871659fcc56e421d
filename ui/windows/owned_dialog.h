#pragma once

// A dialog owned by a main window: shown without blocking, yet acting as a modal one.
//
// - Frame: a caption bar only (no system menu, close, minimise or maximise button), not
//   resizable by the user, and transient for the owner, so it has no task-bar button and stays
//   with it. It is no child widget of the owner: disabling the owner must leave it enabled.
// - Activation disables the owner; hiding the dialog (not its minimising) or destroying it
//   enables the owner again and hands it the keyboard.
// - While it keeps the owner disabled it stays reachable: when the owner is activated, clicked
//   or restored, the dialog comes to the front with the focus, back from minimised if need be;
//   a close request on the owner does the same and leaves the owner open.
// - Shown, it asks for the keyboard once it is on the screen, not before: Qt keeps an earlier
//   request until the window is mapped and sends it then, even when the dialog has been hidden
//   again meanwhile.
// - The second press of a double-click whose first click hid the dialog acts nowhere
//   (ClosingClickFilter).
// - Hidden, it never holds the keyboard. Qt reads its own activation requests back as the
//   window's activation; one that arrives after the hide makes Qt take the hidden dialog for its
//   active window while the window manager, which ignores it, leaves the keyboard with the owner.
//   The dialog then hands the activation on to the owner, so keys do not go astray. It is no
//   longer the owner's transient when it hands the owner the keyboard on its hide: the owner's
//   activation is then asked of the window manager, which Qt reads back as the owner's own also
//   where the X focus never left the owner (a window manager may keep it there when a dialog
//   restored from minimised asks for it, while Qt takes the dialog for active).
//
// The owner's enabled state is set through a hook, the owner's setEnabled unless given, so a
// host can stand between the dialog and the window it disables.

#include <QDialog>
#include <QPointer>
#include <functional>

namespace Gui {

class OwnedDialog : public QDialog {
    Q_OBJECT

public:
    using OwnerEnabling = std::function<void(bool enabled)>;

    // owner: the main window, or none. setOwnerEnabled: how the owner is enabled and disabled.
    explicit OwnedDialog(QWidget* owner, OwnerEnabling setOwnerEnabled = {});
    ~OwnedDialog() override;

    // True from the dialog's activation until it is hidden again.
    bool holdsOwner() const { return holdsOwner_; }

protected:
    // Disables the owner unless the dialog holds it already; every activation calls it.
    void holdOwner();

    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void releaseOwner();
    void bringToFront();

    QPointer<QWidget> owner_;
    OwnerEnabling setOwnerEnabled_;
    bool holdsOwner_ = false;
    // From the showing until the window is on the screen and has asked for the keyboard.
    bool activateWhenExposed_ = false;
};

} // namespace Gui
