#include "printing/pdf_file_printer.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace Printing {

namespace {

// What QPrinter::HighResolution gives a real printer, so widths and margins come out alike.
constexpr int resolution = 1200;

void setUp(QPdfWriter& writer) {
    writer.setResolution(resolution);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setCreator(QStringLiteral("Buffer recipe"));
    writer.setTitle(QStringLiteral("Buffer recipe"));
}

} // namespace

PdfFilePrinter::PdfFilePrinter(QString path) : path_(std::move(path)) {
    auto* buffer = new QBuffer;
    auto writer = std::make_unique<QPdfWriter>(buffer);
    buffer->setParent(writer.get());
    setUp(*writer);
    measure_ = std::move(writer);
}

PdfFilePrinter::~PdfFilePrinter() = default;

double PdfFilePrinter::textWidth(std::string_view text) const {
    return measure(text, *measure_);
}

void PdfFilePrinter::printPiece(std::string_view text) {
    place(text, *measure_);
}

void PdfFilePrinter::endLine() {
    newLine(*measure_);
}

JobOutcome PdfFilePrinter::endDoc() {
    const JobOutcome outcome = writeFile();
    clearDocument();
    return outcome;
}

JobOutcome PdfFilePrinter::writeFile() const {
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
        draw(painter);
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
