#pragma once

#include <QString>
#include <string>

namespace Gui {

// Text whose lines end in CR LF, as Qt's text boxes show it: one line break per CR LF.
QString withLineBreaks(const std::string& crLfText);

// The text less one line break (CR LF, LF or CR) at its end; any other text as it is.
QString withoutTrailingLineBreak(const QString& text);

} // namespace Gui
