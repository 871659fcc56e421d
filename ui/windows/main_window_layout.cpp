/*
 * Builds the main window's fixed client area, its menus and its place on the screen, without
 * connecting any handler. Controls are made as children of one client widget and placed by numbers
 * in twips; the stacking, screen reader names and focus order are then settled on the finished
 * set, since those steps need the controls they link to exist. Pointers to what the window goes on
 * using come back in plain structs, while Qt's parent tree keeps the ownership. The placing step
 * measures the window, so it must run after the client area is set and the menu bar filled.
 */
#include "ui/windows/main_window_layout.h"

#include "entry/entry_fields.h"
#include "ui/access/accessible_text.h"
#include "ui/controls/buffer_list.h"
#include "ui/controls/entry_line_edit.h"
#include "ui/controls/recipe_box.h"
#include "ui/controls/tab_stop_delegate.h"
#include "ui/desktop/twips.h"

#include <QAction>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextOption>

namespace Gui {

namespace {

// An aggregate, so a call can write {left, top, width, height} in braces. A left may be negative:
// the box then starts outside the client area and only its right part can show.
struct Place {
    int left, top, width, height; // twips within the client area
};

// A caption starts at the top of its box; placed as designed, it then lines up with the text
// of the field beside it.
QLabel* addLabel(QWidget& parent, const char* name, Place at, const char* caption,
                 Qt::Alignment alignment) {
    auto* label = new QLabel(QString::fromUtf8(caption), &parent);
    label->setObjectName(QString::fromUtf8(name));
    // Keeps Qt from guessing the format, so a caption that looks like markup would still appear as
    // typed.
    label->setTextFormat(Qt::PlainText);
    // Callers give only the horizontal alignment; without AlignTop here a QLabel centres its text
    // vertically.
    label->setAlignment(alignment | Qt::AlignTop);
    Twips::place(*label, at.left, at.top, at.width, at.height);
    return label;
}

EntryLineEdit* addEntryField(QWidget& parent, const Desktop& desktop, const char* name, Place at,
                             const char* pattern, const char* accessibleName) {
    auto* field = new EntryLineEdit(desktop, pattern, &parent);
    field->setObjectName(QString::fromUtf8(name));
    field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // An explicit name takes precedence over the buddy caption's, so a screen reader can hear the
    // unit too, as in "Concentration (mM)".
    field->setAccessibleName(QString::fromUtf8(accessibleName));
    Twips::place(*field, at.left, at.top, at.width, at.height);
    return field;
}

} // namespace

MainWindowControls createMainWindowControls(QMainWindow& window, const Desktop& desktop) {
    auto* client = new QWidget(&window);
    client->setObjectName(QStringLiteral("client"));
    // The whole window's size follows from this one, because placeMainWindow fixes the window to
    // its layout's size hint.
    client->setFixedSize(Twips::toPixels(5640, 3885));
    window.setCentralWidget(client);
    MainWindowControls c;

    // Created in tab order, which is also Qt's focus order.
    QLabel* lblPH = addLabel(*client, "lblPH", {780, 285, 375, 255}, "pH", Qt::AlignRight);
    using namespace EntryChecks;
    c.txtPH = addEntryField(*client, desktop, "txtPH", {1260, 285, 735, 285}, pHField.formatPattern,
                            "pH");
    c.txtConc = addEntryField(*client, desktop, "txtConc", {1260, 720, 735, 285},
                              concentrationField.formatPattern, "Concentration (mM)");
    c.txtVolume = addEntryField(*client, desktop, "txtVolume", {1260, 1155, 735, 285},
                                volumeField.formatPattern, "Volume (ml)");

    c.lstBuffers = new BufferList(client);
    c.lstBuffers->setObjectName(QStringLiteral("lstBuffers"));
    Twips::place(*c.lstBuffers, 2505, 510, 3015, 1035);

    QLabel* lblBuffer = addLabel(*client, "lblBuffer", {2490, 0, 2175, 375},
                                 "Suitable buffer components:", Qt::AlignLeft);
    // Right-aligned, the text ends at -135 + 1275 = 1140 twips, 120 short of the field's left edge
    // at 1260.
    QLabel* lblConc =
        addLabel(*client, "lblConc", {-135, 765, 1275, 285}, "Concentration", Qt::AlignRight);
    QLabel* lblConcUnit =
        addLabel(*client, "lblConcUnit", {2100, 780, 495, 255}, "mM", Qt::AlignLeft);
    QLabel* lblVolume =
        addLabel(*client, "lblVolume", {420, 1215, 735, 255}, "Volume", Qt::AlignRight);
    QLabel* lblVolumeUnit =
        addLabel(*client, "lblVolumeUnit", {2100, 1215, 315, 255}, "ml", Qt::AlignLeft);

    c.txtRecipe = new RecipeBox(client);
    c.txtRecipe->setObjectName(QStringLiteral("txtRecipe"));
    Twips::place(*c.txtRecipe, 105, 1860, 5415, 1935);
    c.txtRecipe->setReadOnly(true);
    // Must follow setReadOnly, which replaces the interaction flags with its own set.
    c.txtRecipe->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    c.txtRecipe->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    c.txtRecipe->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    c.txtRecipe->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    c.txtRecipe->setWordWrapMode(QTextOption::WordWrap);
    // Tab never stops at the recipe, but a click can focus it for selecting text; Tab then moves
    // on to another control.
    c.txtRecipe->setFocusPolicy(Qt::ClickFocus);
    c.txtRecipe->setTabChangesFocus(true);

    c.lblRecipe = addLabel(*client, "lblRecipe", {120, 1635, 5115, 255}, "Recipe", Qt::AlignLeft);
    // The two headings span the list exactly: 2505 to 4620 + 900 = 5520, which is also 2505 +
    // 3015. They overlap by 15 twips at 4620, where their frames meet.
    QLabel* label1 = addLabel(*client, "Label1", {2505, 270, 2130, 255}, " Buffer", Qt::AlignLeft);
    QLabel* label2 = addLabel(*client, "Label2", {4620, 270, 900, 255}, "  pKa", Qt::AlignLeft);
    for (QLabel* heading : {label1, label2}) {
        heading->setFrameStyle(QFrame::Box | QFrame::Plain);
        heading->setLineWidth(1);
    }
    // Lowered from last to first, so lblPH ends at the very bottom and label2 on top of the
    // labels. A new label belongs in this list, or it stays above controls created before it.
    const QList<QLabel*> labels{lblPH,         lblBuffer,   lblConc, lblConcUnit, lblVolume,
                                lblVolumeUnit, c.lblRecipe, label1,  label2};
    // Labels lie beneath the other controls where they overlap, as captions drawn on the
    // window's face do; among themselves they keep their order.
    for (auto label = labels.crbegin(); label != labels.crend(); ++label) {
        (*label)->lower();
    }

    c.lstBuffers->setItemDelegate(new TabStopDelegate(*label2, *c.lstBuffers));

    // Each caption names its control for screen readers.
    lblPH->setBuddy(c.txtPH);
    lblConc->setBuddy(c.txtConc);
    lblVolume->setBuddy(c.txtVolume);
    lblBuffer->setBuddy(c.lstBuffers);
    // Qt names a list by its accessible name only, never by its buddy label.
    nameAfterCaption(*c.lstBuffers, *lblBuffer);
    nameAfterCaption(*c.txtRecipe, *c.lblRecipe);

    // Each call puts its second widget right after its first, so the pairs must stay chained in
    // this order.
    QWidget::setTabOrder(c.txtPH, c.txtConc);
    QWidget::setTabOrder(c.txtConc, c.txtVolume);
    QWidget::setTabOrder(c.txtVolume, c.lstBuffers);

    // These links repeat the tab order above; a change to the order of the fields has to be made
    // in both.
    c.txtPH->setNextControl(c.txtConc);
    c.txtConc->setNextControl(c.txtVolume);
    c.txtVolume->setNextControl(c.lstBuffers);
    return c;
}

// The menu bar owns the menus and they own their actions, so the returned pointers are valid only
// as long as the menu bar lives.
MainWindowMenus createMainWindowMenus(QMenuBar& menuBar) {
    MainWindowMenus m;
    QMenu* file = menuBar.addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("file"));
    m.filePrint = file->addAction(QStringLiteral("&Print"));
    m.filePrint->setObjectName(QStringLiteral("filePrint"));
    file->addSeparator()->setObjectName(QStringLiteral("sep1"));
    m.fileClose = file->addAction(QStringLiteral("&Close"));
    m.fileClose->setObjectName(QStringLiteral("FileClose"));

    QMenu* help = menuBar.addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("Help"));
    m.helpAbout = help->addAction(QStringLiteral("&About"));
    m.helpAbout->setObjectName(QStringLiteral("HelpAbout"));
    return m;
}

void placeMainWindow(QMainWindow& window) {
    // A fixed size: the client area as designed plus the menu bar above it.
    window.layout()->setSizeConstraint(QLayout::SetFixedSize);
    // Style and layout are applied now, before the first show; otherwise the size and the client
    // area's offset read below would not be final.
    window.ensurePolished();
    window.layout()->activate();
    // The designed place is that of the client area's top-left corner.
    const QPoint clientTopLeft(Twips::toPixels(1755), Twips::toPixels(5925));
    // With a menu bar 22 pixels high, for example, the client area sits at (0, 22), so the window
    // goes 22 pixels above the designed point.
    window.setGeometry(QRect(clientTopLeft - window.centralWidget()->pos(), window.size()));
}

} // namespace Gui
