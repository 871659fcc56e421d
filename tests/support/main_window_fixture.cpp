#include "tests/support/main_window_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QtTest>
#include <utility>

namespace TestSupport {

MainWindowFixture::MainWindowFixture() = default;

MainWindowFixture::~MainWindowFixture() {
    close();
}

bool MainWindowFixture::open() {
    return open(desktop);
}

bool MainWindowFixture::open(Gui::Desktop& on) {
    close();
    window_ = std::make_unique<Gui::FrmMain>(on);
    window_->show();
    window_->activateWindow(); // no window manager does it under a bare X server
    return QTest::qWaitForWindowActive(window_.get());
}

void MainWindowFixture::close() {
    window_.reset();
}

void MainWindowFixture::enter(const QString& pH, const QString& concentration,
                              const QString& volume) {
    for (const auto& [name, text] : {std::pair{"txtPH", pH}, std::pair{"txtConc", concentration},
                                     std::pair{"txtVolume", volume}}) {
        auto* field = child<QLineEdit>(name);
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Tab);
    }
}

QStringList MainWindowFixture::whatTheUserSees() const {
    const auto* list = child<QListWidget>("lstBuffers");
    const QWidget* focus = QApplication::focusWidget();
    return {child<QLineEdit>("txtPH")->text(),
            child<QLineEdit>("txtConc")->text(),
            child<QLineEdit>("txtVolume")->text(),
            list->currentItem() != nullptr ? list->currentItem()->text() : "(none)",
            child<QLabel>("lblRecipe")->text(),
            child<QPlainTextEdit>("txtRecipe")->toPlainText(),
            "focus " + (focus != nullptr ? focus->objectName() : "(none)")};
}

QString MainWindowFixture::unexpectedModals() const {
    return watchdog.closedTexts().join(QStringLiteral(" | "));
}

} // namespace TestSupport
