#pragma once

// On Linux, Qt gives a combo box its current entry as its accessible name, so a screen reader
// would announce a printer's queue name where it should say what the box is for. A combo box
// handed to keepAccessibleName reports its accessible name as its name (by default its caption
// label, see QWidget::accessibleName) and its current entry as its value, with the same
// children, states and actions as Qt's own combo box interface.

class QComboBox;

namespace Gui {

void keepAccessibleName(QComboBox& box);

} // namespace Gui
