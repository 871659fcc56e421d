#pragma once

// A printer whose documents become PDF data in memory: the page laid out as on a real printer
// (the same resolution, starting font and twips), made whole at endDoc and titled with the
// document's name, as a print job is named. Where the data goes is the caller's business; it is
// only ever handed over whole. Needs a QGuiApplication for the fonts, on any platform
// (offscreen does).

#include "printing/laid_out_printer.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

class QPagedPaintDevice;

namespace Printing {

class PdfDocumentPrinter final : public LaidOutPrinter {
public:
    PdfDocumentPrinter();
    ~PdfDocumentPrinter() override;
    PdfDocumentPrinter(const PdfDocumentPrinter&) = delete;
    PdfDocumentPrinter& operator=(const PdfDocumentPrinter&) = delete;

    std::string deviceName() const override { return {}; }
    // The PDF's Title, "MES buffer recipe".
    void setDocumentName(const std::string& name) override;
    double textWidth(std::string_view text) const override;
    void printPiece(std::string_view text) override;
    void endLine() override;
    // Makes the PDF of the document; refused when it did not come out whole.
    JobOutcome endDoc() override;

    // The PDF the last accepted endDoc made.
    const QByteArray& document() const { return document_; }

    // The CreationDate of the documents made from now on, in seconds since 1970 (UTC) and at
    // most in the year 9999, instead of the current time: the same page is then the same file
    // (SOURCE_DATE_EPOCH). Qt writes the current time, in the local time zone unless TZ is UTC;
    // the time is put in its place.
    void setCreationTime(std::int64_t secondsSinceEpoch) { creationTime_ = secondsSinceEpoch; }

private:
    QString title_;
    std::optional<std::int64_t> creationTime_;
    QByteArray document_;
    // Only measured against, never painted on: it gives the page's resolution.
    std::unique_ptr<QPagedPaintDevice> measure_;
};

} // namespace Printing
