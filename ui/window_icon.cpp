/*
 * Builds the icon from one pixmap plus copies enlarged two and three times, without smoothing, for
 * larger display sizes.
 */
#include "window_icon.h"

#include <QPixmap>

namespace Ui {

QIcon calculatorIcon() {
    const QPixmap picture(QStringLiteral(":/calculator.xpm"));
    QIcon icon(picture);
    for (int factor : {2, 3})
        icon.addPixmap(
            picture.scaled(picture.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    return icon;
}

} // namespace Ui
