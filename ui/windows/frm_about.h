#pragma once

// The About dialog: title, version and notices. An owned dialog of the main window, so it keeps
// that window disabled while it shows; only its OK button hides it again.

#include "ui/windows/owned_dialog.h"

class QPushButton;
class QTextEdit;

namespace Gui {

class FrmAbout : public OwnedDialog {
    Q_OBJECT

public:
    explicit FrmAbout(QWidget& mainWindow);

    // There is no cancel button: Escape and requests to close leave the dialog as it is.
    void reject() override {}

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void aboutCloseClick();

    QPushButton* aboutClose_ = nullptr;
    QTextEdit* text1_ = nullptr;
};

} // namespace Gui
