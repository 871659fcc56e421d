#pragma once

// A printer whose documents become a PDF file: the page laid out as on a real printer (the same
// resolution, starting font and twips), written at endDoc to a file beside the target and
// renamed over it only once complete, so a failure never leaves half a file. Needs a
// QGuiApplication for the fonts, on any platform (offscreen does).

#include "printing/printer_device.h"

#include <QFont>
#include <QPointF>
#include <QString>
#include <memory>
#include <vector>

class QPagedPaintDevice;

namespace Printing {

class PdfFilePrinter final : public PrinterDevice {
public:
    explicit PdfFilePrinter(QString path);
    ~PdfFilePrinter() override;
    PdfFilePrinter(const PdfFilePrinter&) = delete;
    PdfFilePrinter& operator=(const PdfFilePrinter&) = delete;

    std::string deviceName() const override { return {}; }
    void setFontName(const std::string& name) override;
    void setFontBold(bool bold) override;
    void setFontSize(double points) override;
    void setFontUnderline(bool underline) override;
    double currentX() const override { return x_; }
    void setCurrentX(double twips) override { x_ = twips; }
    double textWidth(std::string_view text) const override;
    void printPiece(std::string_view text) override;
    void printNumber(double value, const NumberText::NumberFormat& marks) override;
    void endLine() override;
    // Writes the file; the reason is why it could not be written.
    JobOutcome endDoc() override;

private:
    struct TextItem {
        QPointF baseline; // device pixels within the printable area
        QFont font;
        QString text;
    };

    QString path_;
    QFont font_;
    // Only measured against, never painted on: it gives the page's resolution.
    std::unique_ptr<QPagedPaintDevice> measure_;
    double x_ = 0.0; // twips
    double y_ = 0.0; // device pixels from the top of the printable area
    std::vector<TextItem> items_;
};

} // namespace Printing
