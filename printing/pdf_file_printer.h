#pragma once

// A printer whose documents become a PDF file: the page laid out as on a real printer (the same
// resolution, starting font and twips), written at endDoc to a file beside the target and
// renamed over it only once complete, so a failure never leaves half a file. Needs a
// QGuiApplication for the fonts, on any platform (offscreen does).

#include "printing/laid_out_printer.h"

#include <QString>
#include <memory>

class QPagedPaintDevice;

namespace Printing {

class PdfFilePrinter final : public LaidOutPrinter {
public:
    explicit PdfFilePrinter(QString path);
    ~PdfFilePrinter() override;
    PdfFilePrinter(const PdfFilePrinter&) = delete;
    PdfFilePrinter& operator=(const PdfFilePrinter&) = delete;

    std::string deviceName() const override { return {}; }
    double textWidth(std::string_view text) const override;
    void printPiece(std::string_view text) override;
    void endLine() override;
    // Writes the file; the reason is why it could not be written.
    JobOutcome endDoc() override;

private:
    JobOutcome writeFile() const;

    QString path_;
    // Only measured against, never painted on: it gives the page's resolution.
    std::unique_ptr<QPagedPaintDevice> measure_;
};

} // namespace Printing
