/*
 * Turns CR LF pairs into LF; a lone CR or LF stays.
 */
#include "line_breaks.h"

namespace Ui {

QString withLineBreaks(const std::string& crLfText) {
    return QString::fromStdString(crLfText).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

} // namespace Ui
