#include "ui/windows/frm_about.h"

#include "product_facts.h"
#include "ui/access/accessible_text.h"
#include "ui/controls/line_breaks.h"
#include "ui/desktop/twips.h"
#include "ui/desktop/window_font.h"
#include "ui/windows/about_text.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>

namespace Gui {

namespace {

// A text box that never keeps the focus: whenever it gets it, it hands it on at once.
class FocusPassingText final : public QTextEdit {
public:
    FocusPassingText(QWidget& passTo, QWidget* parent) : QTextEdit(parent), passTo_(passTo) {}

protected:
    void focusInEvent(QFocusEvent*) override {
        passTo_.setFocus(Qt::OtherFocusReason);
        // Qt names this box as focused for assistive technology once the focus has come, which
        // is after it has gone on: the control that holds it is named after that.
        QTimer::singleShot(0, &passTo_, [button = &passTo_] { announceFocus(*button); });
    }

private:
    QWidget& passTo_;
};

void showCentredLines(QTextEdit& box, const std::string& text) {
    box.setPlainText(withLineBreaks(text));
    QTextCursor all(box.document());
    all.select(QTextCursor::Document);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    all.mergeBlockFormat(centred);
}

} // namespace

FrmAbout::FrmAbout(QWidget& mainWindow) : OwnedDialog(&mainWindow) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About ") + QString::fromUtf8(Product::title));
    setFont(windowFont());
    setFixedSize(Twips::toPixels(4905, 5340));
    setSizeGripEnabled(false);

    // Tab position 0, so created first.
    aboutClose_ = new QPushButton(QStringLiteral("OK"), this);
    aboutClose_->setObjectName(QStringLiteral("AboutClose"));
    aboutClose_->setAutoDefault(false);
    aboutClose_->setDefault(false);
    Twips::place(*aboutClose_, 1770, 4725, 1215, 375);

    text1_ = new FocusPassingText(*aboutClose_, this);
    text1_->setObjectName(QStringLiteral("Text1"));
    Twips::place(*text1_, 300, 285, 4260, 4590);
    text1_->setFrameShape(QFrame::NoFrame);
    text1_->setReadOnly(true);
    text1_->setTextInteractionFlags(Qt::NoTextInteraction);
    text1_->setFocusPolicy(Qt::StrongFocus);
    text1_->setTabChangesFocus(true);
    text1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette face = text1_->palette();
    face.setColor(QPalette::Base, QColor(192, 192, 192));
    face.setColor(QPalette::Text, Qt::black);
    text1_->setPalette(face);
    showCentredLines(*text1_, aboutText());

    // The text box reaches a little below the top of the button; the button stays on top.
    aboutClose_->raise();

    connect(aboutClose_, &QPushButton::clicked, this, &FrmAbout::aboutCloseClick);
}

void FrmAbout::showEvent(QShowEvent* event) {
    OwnedDialog::showEvent(event);
    aboutClose_->setFocus(Qt::OtherFocusReason);
}

void FrmAbout::keyPressEvent(QKeyEvent* event) {
    // The button is no default button, so Enter presses it only while it has the focus.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && event->modifiers() == Qt::NoModifier) {
        if (aboutClose_->hasFocus()) {
            aboutClose_->click();
        }
        event->accept();
        return;
    }
    OwnedDialog::keyPressEvent(event);
}

void FrmAbout::aboutCloseClick() {
    hide(); // enables the main window and hands it the keyboard
}

} // namespace Gui
