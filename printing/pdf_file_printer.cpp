#include "printing/pdf_file_printer.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace Printing {

namespace {

constexpr double twipsPerInch = 1440.0;
// What QPrinter::HighResolution gives a real printer, so widths and margins come out alike.
constexpr int resolution = 1200;

void setUp(QPdfWriter& writer) {
    writer.setResolution(resolution);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setCreator(QStringLiteral("Buffer recipe"));
    writer.setTitle(QStringLiteral("Buffer recipe"));
}

double twipsPerPixel() {
    return twipsPerInch / resolution;
}

QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

PdfFilePrinter::PdfFilePrinter(QString path)
    : path_(std::move(path)), font_(QStringLiteral("Arial")) {
    // A real printer starts in Arial 10 (printing/qt_printer.h), and so the margins.
    font_.setPointSizeF(10);
    auto* buffer = new QBuffer;
    auto writer = std::make_unique<QPdfWriter>(buffer);
    buffer->setParent(writer.get());
    setUp(*writer);
    measure_ = std::move(writer);
}

PdfFilePrinter::~PdfFilePrinter() = default;

void PdfFilePrinter::setFontName(const std::string& name) {
    font_.setFamily(QString::fromStdString(name));
}

void PdfFilePrinter::setFontBold(bool bold) {
    font_.setBold(bold);
}

void PdfFilePrinter::setFontSize(double points) {
    font_.setPointSizeF(points);
}

void PdfFilePrinter::setFontUnderline(bool underline) {
    font_.setUnderline(underline);
}

double PdfFilePrinter::textWidth(std::string_view text) const {
    return QFontMetricsF(font_, measure_.get()).horizontalAdvance(fromUtf8(text)) * twipsPerPixel();
}

void PdfFilePrinter::printPiece(std::string_view text) {
    const QString piece = fromUtf8(text);
    const QFontMetricsF metrics(font_, measure_.get());
    items_.push_back(TextItem{QPointF(x_ / twipsPerPixel(), y_ + metrics.ascent()), font_, piece});
    x_ += metrics.horizontalAdvance(piece) * twipsPerPixel();
}

void PdfFilePrinter::printNumber(double value, const NumberText::NumberFormat& marks) {
    printPiece(numberItemText(value, marks));
}

void PdfFilePrinter::endLine() {
    x_ = 0.0;
    y_ += QFontMetricsF(font_, measure_.get()).lineSpacing();
}

JobOutcome PdfFilePrinter::endDoc() {
    const std::vector<TextItem> items = std::move(items_);
    items_.clear();
    x_ = 0.0;
    y_ = 0.0;

    // Written beside the target under a name of its own and renamed over it once complete.
    QSaveFile file(path_);
    file.setDirectWriteFallback(false);
    const auto failed = [&](const QString& cause) {
        file.cancelWriting();
        return JobOutcome{false, cause.toStdString()};
    };
    if (!file.open(QIODevice::WriteOnly)) {
        return failed(file.errorString());
    }
    {
        QPdfWriter writer(&file);
        setUp(writer);
        QPainter painter;
        if (!painter.begin(&writer)) {
            return failed(QStringLiteral("the PDF could not be started"));
        }
        for (const TextItem& item : items) {
            painter.setFont(item.font);
            painter.drawText(item.baseline, item.text);
        }
        painter.end();
    }
    if (file.error() != QFileDevice::NoError) {
        return failed(file.errorString());
    }
    if (!file.commit()) {
        return JobOutcome{false, file.errorString().toStdString()};
    }
    return {};
}

} // namespace Printing
