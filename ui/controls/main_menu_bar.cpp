#include "ui/controls/main_menu_bar.h"

#include <QApplication>
#include <QKeyEvent>

namespace Gui {

MainMenuBar::MainMenuBar(QWidget* parent) : QMenuBar(parent) {
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (now == this && old != nullptr && old != this && old->window() == window()) {
            returnTo_ = old;
        }
    });
}

void MainMenuBar::keyPressEvent(QKeyEvent* event) {
    QMenuBar::keyPressEvent(event);
    giveBackFocus();
}

void MainMenuBar::giveBackFocus() {
    // The bar keeps the focus only while it is in use: a menu open or an item highlighted.
    if (!hasFocus() || activeAction() != nullptr || QApplication::activePopupWidget() != nullptr) {
        return;
    }
    if (returnTo_ && returnTo_->isEnabled() && returnTo_->isVisible()) {
        returnTo_->setFocus(Qt::MenuBarFocusReason);
    }
}

} // namespace Gui
