#include "printing/laid_out_text.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>

namespace Printing {

namespace {

constexpr double twipsPerInch = 1440.0;

double twipsPerPixel(const QPaintDevice& device) {
    return twipsPerInch / device.logicalDpiX();
}

QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

LaidOutText::LaidOutText() : font_(QStringLiteral("Arial")) {
    font_.setPointSizeF(10);
}

void LaidOutText::setFontName(const std::string& name) {
    font_.setFamily(QString::fromStdString(name));
}

void LaidOutText::setFontBold(bool bold) {
    font_.setBold(bold);
}

void LaidOutText::setFontSize(double points) {
    font_.setPointSizeF(points);
}

void LaidOutText::setFontUnderline(bool underline) {
    font_.setUnderline(underline);
}

double LaidOutText::textWidth(std::string_view text, const QPaintDevice& device) const {
    return QFontMetricsF(font_, &device).horizontalAdvance(fromUtf8(text)) * twipsPerPixel(device);
}

void LaidOutText::place(std::string_view text, const QPaintDevice& device) {
    const QString piece = fromUtf8(text);
    const QFontMetricsF metrics(font_, &device);
    const double perPixel = twipsPerPixel(device);
    items_.push_back(TextItem{QPointF(x_ / perPixel, y_ + metrics.ascent()), font_, piece});
    x_ += metrics.horizontalAdvance(piece) * perPixel;
}

void LaidOutText::endLine(const QPaintDevice& device) {
    x_ = 0.0;
    y_ += QFontMetricsF(font_, &device).lineSpacing();
}

void LaidOutText::draw(QPainter& painter) const {
    for (const TextItem& item : items_) {
        painter.setFont(item.font);
        painter.drawText(item.baseline, item.text);
    }
}

void LaidOutText::clear() {
    items_.clear();
    x_ = 0.0;
    y_ = 0.0;
}

} // namespace Printing
