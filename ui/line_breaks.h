#pragma once

#include <QString>
#include <string>

namespace Ui {

// Text whose lines end in CR LF, as Qt's text boxes show it: one line break per CR LF.
QString withLineBreaks(const std::string& crLfText);

} // namespace Ui
