/*
 * Builds the 8-point window font; the hint steers a substitute towards sans serif.
 */
#include "window_font.h"

namespace Ui {

QFont windowFont() {
    QFont font(QStringLiteral("Liberation Sans"), 8);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

} // namespace Ui
