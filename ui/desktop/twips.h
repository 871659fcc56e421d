#pragma once

// Window and control geometry is designed in twips (1440 per inch). At 96 logical dots per inch
// a logical pixel is 15 twips; Qt then scales logical pixels with the display. Shared by every
// window, the Print dialog included.

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace Twips {

inline constexpr int perPixel = 15;

// Nearest logical pixel, a half going to the even one.
int toPixels(double twips);
constexpr double fromPixels(int pixels) {
    return static_cast<double>(pixels) * perPixel;
}

QRect toPixels(int left, int top, int width, int height);
QSize toPixels(int width, int height);

// Places a control inside its parent's client area.
void place(QWidget& control, int left, int top, int width, int height);

} // namespace Twips
