#include "ui/desktop/twips.h"

#include "entry/round_half_even.h"

#include <QWidget>

namespace Twips {

int toPixels(double twips) {
    return static_cast<int>(NumberText::roundHalfEven(twips / perPixel));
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
