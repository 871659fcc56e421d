#include "twips.h"

#include <QWidget>
#include <cmath>

namespace Twips {

int toPixels(double twips) {
    // nearbyint rounds in the default mode, to nearest with ties to even.
    return static_cast<int>(std::nearbyint(twips / perPixel));
}

QRect toPixels(int left, int top, int width, int height) {
    return {toPixels(left), toPixels(top), toPixels(width), toPixels(height)};
}

QSize toPixels(int width, int height) {
    return {toPixels(width), toPixels(height)};
}

void place(QWidget& control, int left, int top, int width, int height) {
    control.setGeometry(toPixels(left, top, width, height));
}

} // namespace Twips
