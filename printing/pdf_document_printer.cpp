#include "printing/pdf_document_printer.h"

#include "printing/whole_document.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>

namespace Printing {

namespace {

// What QPrinter::HighResolution gives a real printer, so widths and margins come out alike.
constexpr int resolution = 1200;

void setUp(QPdfWriter& writer, const QString& title) {
    writer.setResolution(resolution);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setCreator(QStringLiteral("Buffer recipe"));
    writer.setTitle(title);
}

} // namespace

PdfDocumentPrinter::PdfDocumentPrinter() : title_(QStringLiteral("Buffer recipe")) {
    auto* buffer = new QBuffer;
    auto writer = std::make_unique<QPdfWriter>(buffer);
    buffer->setParent(writer.get());
    setUp(*writer, title_);
    measure_ = std::move(writer);
}

PdfDocumentPrinter::~PdfDocumentPrinter() = default;

void PdfDocumentPrinter::setDocumentName(const std::string& name) {
    title_ = QString::fromStdString(name);
}

double PdfDocumentPrinter::textWidth(std::string_view text) const {
    return measure(text, *measure_);
}

void PdfDocumentPrinter::printPiece(std::string_view text) {
    place(text, *measure_);
}

void PdfDocumentPrinter::endLine() {
    newLine(*measure_);
}

JobOutcome PdfDocumentPrinter::endDoc() {
    QByteArray pdf;
    bool painted = false;
    {
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        setUp(writer, title_);
        QPainter painter;
        if (painter.begin(&writer)) {
            draw(painter);
            painted = painter.end();
        }
    }
    clearDocument();
    if (!painted || !isWholePdf(std::string_view(pdf.constData(), pdf.size()))) {
        return JobOutcome{false, "the PDF did not come out whole"};
    }
    document_ = std::move(pdf);
    return {};
}

} // namespace Printing
