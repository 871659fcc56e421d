#pragma once

// The About dialog: title, version and notices. It is shown without blocking, yet keeps the
// main window disabled while it is active, and only its OK button hides it again. The main
// window owns it.

#include <QDialog>
#include <QPointer>

class QPushButton;
class QTextEdit;

namespace Gui {

class FrmAbout : public QDialog {
    Q_OBJECT

public:
    explicit FrmAbout(QWidget& mainWindow);
    ~FrmAbout() override;

    // There is no cancel button: Escape and requests to close leave the dialog as it is.
    void reject() override {}

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void aboutCloseClick();

    QPointer<QWidget> mainWindow_;
    QPushButton* aboutClose_ = nullptr;
    QTextEdit* text1_ = nullptr;
};

} // namespace Gui
