#include "ui/desktop/window_font.h"

namespace Gui {

QFont windowFont() {
    QFont font(QStringLiteral("Liberation Sans"), 8);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

} // namespace Gui
