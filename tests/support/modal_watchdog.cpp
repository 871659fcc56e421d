#include "tests/support/modal_watchdog.h"

#include <QAbstractButton>
#include <QApplication>

namespace TestSupport {

ModalWatchdog::ModalWatchdog(QObject* parent) : QObject(parent) {
    timer_.setInterval(20);
    connect(&timer_, &QTimer::timeout, this, &ModalWatchdog::check);
    timer_.start();
}

QStringList ModalWatchdog::closedTexts() const {
    QStringList texts;
    for (const ClosedModal& modal : closed_)
        texts << modal.text;
    return texts;
}

void ModalWatchdog::check() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !answering_)
        return;
    ClosedModal seen{modal->windowTitle(),
                     {},
                     QMessageBox::NoIcon,
                     0,
                     modal->parentWidget() ? modal->parentWidget()->window()->objectName()
                                           : QString()};
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        seen.text = box->text();
        seen.icon = box->icon();
        seen.buttons = static_cast<int>(box->buttons().size());
        closed_ << seen;
        // Answer it as the user would, with its first button.
        if (!box->buttons().isEmpty()) {
            box->buttons().front()->click();
            return;
        }
    } else {
        closed_ << seen;
    }
    modal->close();
}

} // namespace TestSupport
