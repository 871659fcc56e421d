#pragma once

// The main window's menu bar. Opened by an access key, a menu leaves the bar holding the
// keyboard; Escape closes the menu and, once more, leaves the bar. Then the keys go back to the
// control that had the focus before the bar took it, also when one menu's access key was
// pressed while another menu had the bar, which QMenuBar alone leaves with the bar itself.

#include <QMenuBar>
#include <QPointer>

namespace Gui {

class MainMenuBar final : public QMenuBar {
    Q_OBJECT

public:
    explicit MainMenuBar(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void giveBackFocus();

    // The control outside the bar that had the focus last.
    QPointer<QWidget> returnTo_;
};

} // namespace Gui
