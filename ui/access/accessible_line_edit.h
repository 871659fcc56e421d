#pragma once

// Qt's own interface of a line edit reports every character's text attributes as a run of no
// length (from the character to itself). A screen reader that reads a line as the runs it is
// made of then stops one character short: "25" for a field holding 250, nothing for one holding
// 1. A field handed to readWholeLine reports its whole text as one run without attributes, as
// it is, with the same role, states, text, selection and caret as Qt's own interface.

class QLineEdit;

namespace Gui {

void readWholeLine(QLineEdit& field);

} // namespace Gui
