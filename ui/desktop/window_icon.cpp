#include "ui/desktop/window_icon.h"

#include <QImage>
#include <QPixmap>

namespace {
// Compiled in rather than read as a file: reading an image file makes Qt load every image-format
// plugin to ask whether it knows the format, which would cost each start several libraries.
#include "ui/desktop/calculator.xpm"
} // namespace

namespace Gui {

QIcon calculatorIcon() {
    const QPixmap picture = QPixmap::fromImage(QImage(calculator_xpm));
    QIcon icon(picture);
    for (int factor : {2, 3}) {
        icon.addPixmap(
            picture.scaled(picture.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    }
    return icon;
}

} // namespace Gui
