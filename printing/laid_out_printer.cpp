#include "printing/laid_out_printer.h"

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

LaidOutPrinter::LaidOutPrinter() : font_(QStringLiteral("Arial")) {
    font_.setPointSizeF(10);
}

void LaidOutPrinter::setFontName(const std::string& name) {
    font_.setFamily(QString::fromStdString(name));
}

void LaidOutPrinter::setFontBold(bool bold) {
    font_.setBold(bold);
}

void LaidOutPrinter::setFontSize(double points) {
    font_.setPointSizeF(points);
}

void LaidOutPrinter::setFontUnderline(bool underline) {
    font_.setUnderline(underline);
}

void LaidOutPrinter::printNumber(double value, const NumberText::NumberFormat& marks) {
    printPiece(numberItemText(value, marks));
}

double LaidOutPrinter::measure(std::string_view text, const QPaintDevice& device) const {
    return QFontMetricsF(font_, &device).horizontalAdvance(fromUtf8(text)) * twipsPerPixel(device);
}

void LaidOutPrinter::place(std::string_view text, const QPaintDevice& device) {
    const QString piece = fromUtf8(text);
    const QFontMetricsF metrics(font_, &device);
    const double perPixel = twipsPerPixel(device);
    items_.push_back(TextItem{QPointF(x_ / perPixel, y_ + metrics.ascent()), font_, piece});
    x_ += metrics.horizontalAdvance(piece) * perPixel;
}

void LaidOutPrinter::newLine(const QPaintDevice& device) {
    x_ = 0.0;
    y_ += QFontMetricsF(font_, &device).lineSpacing();
}

void LaidOutPrinter::draw(QPainter& painter) const {
    for (const TextItem& item : items_) {
        painter.setFont(item.font);
        painter.drawText(item.baseline, item.text);
    }
}

void LaidOutPrinter::clearDocument() {
    items_.clear();
    x_ = 0.0;
    y_ = 0.0;
}

void LaidOutPrinter::restore(const Setting& setting) {
    font_ = setting.font;
    x_ = setting.x;
}

} // namespace Printing
