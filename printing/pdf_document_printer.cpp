#include "printing/pdf_document_printer.h"

#include "printing/document_creator.h"
#include "printing/whole_document.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <ctime>

namespace Printing {

namespace {

// What QPrinter::HighResolution gives a real printer, so widths and margins come out alike.
constexpr int resolution = 1200;

void setUp(QPdfWriter& writer, const QString& title) {
    writer.setResolution(resolution);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setCreator(documentCreator());
    writer.setTitle(title);
}

// Puts the time in place of the CreationDate Qt wrote ("(D:YYYYMMDDHHmmSS" and "Z)" or an
// offset "+HH'mm')"), keeping every byte's place, so the cross-reference table stays right.
void setCreationDate(QByteArray& pdf, std::int64_t secondsSinceEpoch) {
    static const QByteArray key = "/CreationDate (D:";
    const qsizetype at = pdf.indexOf(key);
    const std::time_t time = static_cast<std::time_t>(secondsSinceEpoch);
    std::tm utc{};
    char digits[16];
    if (at < 0 || pdf.size() < at + key.size() + 16 || gmtime_r(&time, &utc) == nullptr ||
        std::strftime(digits, sizeof digits, "%Y%m%d%H%M%S", &utc) != 14) {
        return;
    }
    const qsizetype date = at + key.size();
    pdf.replace(date, 14, digits, 14);
    if (pdf[date + 14] == '+' || pdf[date + 14] == '-') {
        pdf.replace(date + 14, 7, "+00'00'", 7);
    }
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
    if (creationTime_) {
        setCreationDate(pdf, *creationTime_);
    }
    document_ = std::move(pdf);
    return {};
}

} // namespace Printing
