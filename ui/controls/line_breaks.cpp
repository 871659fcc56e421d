#include "ui/controls/line_breaks.h"

namespace Gui {

QString withLineBreaks(const std::string& crLfText) {
    return QString::fromStdString(crLfText).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QString withoutTrailingLineBreak(const QString& text) {
    for (const QLatin1String lineBreak :
         {QLatin1String("\r\n"), QLatin1String("\n"), QLatin1String("\r")}) {
        if (text.endsWith(lineBreak)) {
            return text.chopped(lineBreak.size());
        }
    }
    return text;
}

} // namespace Gui
