// The main window's controls and menus, placed as designed in twips.

#include "buffer_list.h"
#include "entry_line_edit.h"
#include "frm_main.h"
#include "tab_stop_delegate.h"
#include "twips.h"

#include <QAction>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextOption>

namespace Ui {

namespace {

struct Place {
    int left, top, width, height; // twips within the client area
};

// A caption starts at the top of its box; placed as designed, it then lines up with the text
// of the field beside it.
QLabel* addLabel(QWidget& parent, const char* name, Place at, const char* caption,
                 Qt::Alignment alignment) {
    auto* label = new QLabel(QString::fromUtf8(caption), &parent);
    label->setObjectName(QString::fromUtf8(name));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(alignment | Qt::AlignTop);
    Twips::place(*label, at.left, at.top, at.width, at.height);
    return label;
}

EntryLineEdit* addEntryField(QWidget& parent, const Desktop& desktop, const char* name, Place at,
                             const char* pattern, const char* accessibleName) {
    auto* field = new EntryLineEdit(desktop, pattern, &parent);
    field->setObjectName(QString::fromUtf8(name));
    field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    field->setAccessibleName(QString::fromUtf8(accessibleName));
    Twips::place(*field, at.left, at.top, at.width, at.height);
    return field;
}

} // namespace

void FrmMain::createControls() {
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setFixedSize(Twips::toPixels(5640, 3885));
    setCentralWidget(client);

    // Created in tab order, which is also Qt's focus order.
    QLabel* lblPH = addLabel(*client, "lblPH", {780, 285, 375, 255}, "pH", Qt::AlignRight);
    txtPH_ = addEntryField(*client, desktop_, "txtPH", {1260, 285, 735, 285}, "###0.0", "pH");
    txtConc_ = addEntryField(*client, desktop_, "txtConc", {1260, 720, 735, 285}, "###0.00",
                             "Concentration (mM)");
    txtVolume_ = addEntryField(*client, desktop_, "txtVolume", {1260, 1155, 735, 285}, "###0",
                               "Volume (ml)");

    lstBuffers_ = new BufferList(client);
    lstBuffers_->setObjectName(QStringLiteral("lstBuffers"));
    Twips::place(*lstBuffers_, 2505, 510, 3015, 1035);

    QLabel* lblBuffer = addLabel(*client, "lblBuffer", {2490, 0, 2175, 375},
                                 "Suitable buffer components:", Qt::AlignLeft);
    QLabel* lblConc =
        addLabel(*client, "lblConc", {-135, 765, 1275, 285}, "Concentration", Qt::AlignRight);
    QLabel* lblConcUnit =
        addLabel(*client, "lblConcUnit", {2100, 780, 495, 255}, "mM", Qt::AlignLeft);
    QLabel* lblVolume =
        addLabel(*client, "lblVolume", {420, 1215, 735, 255}, "Volume", Qt::AlignRight);
    QLabel* lblVolumeUnit =
        addLabel(*client, "lblVolumeUnit", {2100, 1215, 315, 255}, "ml", Qt::AlignLeft);

    txtRecipe_ = new QPlainTextEdit(client);
    txtRecipe_->setObjectName(QStringLiteral("txtRecipe"));
    Twips::place(*txtRecipe_, 105, 1860, 5415, 1935);
    txtRecipe_->setReadOnly(true);
    txtRecipe_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    txtRecipe_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtRecipe_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtRecipe_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    txtRecipe_->setWordWrapMode(QTextOption::WordWrap);
    txtRecipe_->setFocusPolicy(Qt::ClickFocus);
    txtRecipe_->setTabChangesFocus(true);

    lblRecipe_ = addLabel(*client, "lblRecipe", {120, 1635, 5115, 255}, "Recipe", Qt::AlignLeft);
    QLabel* label1 = addLabel(*client, "Label1", {2505, 270, 2130, 255}, " Buffer", Qt::AlignLeft);
    QLabel* label2 = addLabel(*client, "Label2", {4620, 270, 900, 255}, "  pKa", Qt::AlignLeft);
    for (QLabel* heading : {label1, label2}) {
        heading->setFrameStyle(QFrame::Box | QFrame::Plain);
        heading->setLineWidth(1);
    }
    const QList<QLabel*> labels{lblPH,         lblBuffer,  lblConc, lblConcUnit, lblVolume,
                                lblVolumeUnit, lblRecipe_, label1,  label2};
    // Labels lie beneath the other controls where they overlap, as captions drawn on the
    // window's face do; among themselves they keep their order.
    for (auto label = labels.crbegin(); label != labels.crend(); ++label)
        (*label)->lower();

    lstBuffers_->setItemDelegate(new TabStopDelegate(*label2, *lstBuffers_));

    // Each caption names its control for screen readers.
    lblPH->setBuddy(txtPH_);
    lblConc->setBuddy(txtConc_);
    lblVolume->setBuddy(txtVolume_);
    lblBuffer->setBuddy(lstBuffers_);

    setTabOrder(txtPH_, txtConc_);
    setTabOrder(txtConc_, txtVolume_);
    setTabOrder(txtVolume_, lstBuffers_);

    txtPH_->setNextControl(txtConc_);
    txtConc_->setNextControl(txtVolume_);
    txtVolume_->setNextControl(lstBuffers_);
}

void FrmMain::createMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("file"));
    filePrint_ = file->addAction(QStringLiteral("&Print"));
    filePrint_->setObjectName(QStringLiteral("filePrint"));
    file->addSeparator()->setObjectName(QStringLiteral("sep1"));
    QAction* fileClose = file->addAction(QStringLiteral("&Close"));
    fileClose->setObjectName(QStringLiteral("FileClose"));

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("Help"));
    QAction* helpAbout = help->addAction(QStringLiteral("&About"));
    helpAbout->setObjectName(QStringLiteral("HelpAbout"));

    connect(filePrint_, &QAction::triggered, this, &FrmMain::filePrintClick);
    connect(fileClose, &QAction::triggered, this, &FrmMain::fileCloseClick);
    connect(helpAbout, &QAction::triggered, this, &FrmMain::helpAboutClick);
}

void FrmMain::placeOnScreen() {
    // A fixed size: the client area as designed plus the menu bar above it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    ensurePolished();
    layout()->activate();
    // The designed place is that of the client area's top-left corner.
    const QPoint clientTopLeft(Twips::toPixels(1755), Twips::toPixels(5925));
    setGeometry(QRect(clientTopLeft - centralWidget()->pos(), size()));
}

} // namespace Ui
