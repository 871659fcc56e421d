#pragma once

// Names and descriptions that only assistive technology receives; nothing on the screen changes.

class QAbstractItemView;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QString;
class QWidget;

namespace Gui {

// The control is named by the caption above it (without its colon), now and after every change
// of the caption that this is called for; a change of the name is announced.
void nameAfterCaption(QWidget& control, const QLabel& caption);

// The name a screen reader reads for an entry instead of its laid-out text.
void setSpokenName(QListWidgetItem& entry, const QString& name);

// The selected entry of the list carries the description, every other entry none. Each change
// is announced for its entry, so a screen reader can read it while the user moves in the list.
void describeSelectedEntry(QListWidget& list, const QString& description);

// While the view has the keyboard, its current entry is the focused object for assistive
// technology, as after an arrow key, so a screen reader reads that entry and not the view alone.
// Nothing is announced without a current entry or while the view has not the keyboard.
void announceCurrentEntry(QAbstractItemView& view);

// The control that has the keyboard is named anew as the focused object, after a control that
// passed the keyboard on at once was named so by Qt once it had passed it.
void announceFocus(QWidget& control);

} // namespace Gui
