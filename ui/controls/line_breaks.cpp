#include "ui/controls/line_breaks.h"

namespace Gui {

QString withLineBreaks(const std::string& crLfText) {
    return QString::fromStdString(crLfText).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

} // namespace Gui
