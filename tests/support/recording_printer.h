#pragma once

// A printer that records everything the page does to it instead of printing, and a printer list
// made of such printers. Used by the tests of the printout and of the Print dialog.

#include "printing/printer_device.h"
#include "printing/printer_list.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace TestSupport {

struct FontState {
    std::string name = "Courier New";
    bool bold = false;
    double size = 10.0; // points
    bool underline = false;

    bool operator==(const FontState&) const = default;
};

// One call made on the device, in the order made.
struct PrintEvent {
    enum class Kind {
        FontName,
        FontBold,
        FontSize,
        FontUnderline,
        CurrentX,
        TextWidth, // a measurement; text holds what was measured
        Piece,
        Number, // value holds the number, text how it printed
        LineEnd,
        EndDoc
    };
    Kind kind;
    std::string text;
    double value = 0.0; // the font size, CurrentX, bold/underline as 0/1, or the number

    bool operator==(const PrintEvent&) const = default;
};

// A printed line as the reader sees it.
struct PrintedLine {
    double x = 0.0;   // CurrentX where the line's first piece began; 0 for an empty line
    std::string text; // the pieces joined
    FontState font;   // the font when the line ended

    bool operator==(const PrintedLine&) const = default;
};
using PrintedDocument = std::vector<PrintedLine>;

class RecordingPrinter final : public Printing::PrinterDevice {
public:
    // Width in twips of a text in a font.
    using WidthModel = std::function<double(const FontState&, std::string_view)>;

    // The default model: each character (UTF-8 code point) takes size * 5 twips, a tenth more
    // when bold, so widths depend on the font and the margins show which font they came from.
    static double modelWidth(const FontState& font, std::string_view text);

    explicit RecordingPrinter(std::string name, FontState initial = {},
                              WidthModel width = &RecordingPrinter::modelWidth);

    std::string deviceName() const override { return name_; }
    void setDocumentName(const std::string& name) override { documentName_ = name; }
    void setFontName(const std::string& name) override;
    void setFontBold(bool bold) override;
    void setFontSize(double points) override;
    void setFontUnderline(bool underline) override;
    double currentX() const override { return x_; }
    void setCurrentX(double twips) override;
    double textWidth(std::string_view text) const override;
    void printPiece(std::string_view text) override;
    void printNumber(double value, const NumberText::NumberFormat& marks) override;
    void endLine() override;
    Printing::JobOutcome endDoc() override;

    // From the document with this number on (1 for the first), endDoc refuses with the reason;
    // earlierJobsWait as a stopped queue gives it.
    void refuseFromDocument(int document, std::string reason, bool earlierJobsWait = false);
    // The name given to each accepted document (setDocumentName), in order.
    const std::vector<std::string>& documentNames() const { return documentNames_; }

    // The printer list's prepareCurrent, made ahead of the print while this printer was current.
    void prepare() { ++preparations_; }
    int preparations() const { return preparations_; }
    // Lays the document out on a printer of its own, in this one's font, and keeps it as
    // drawnAhead; nothing on this printer changes.
    void drawAhead(const std::function<void(Printing::PrinterDevice&)>& layOut) override;
    // The document drawAhead laid out last; empty when none was.
    const PrintedDocument& drawnAhead() const { return drawnAhead_; }

    const FontState& font() const { return font_; }
    const std::vector<PrintEvent>& events() const { return events_; }
    // Only the documents the service accepted.
    const std::vector<PrintedDocument>& documents() const { return documents_; }

private:
    void record(PrintEvent::Kind kind, std::string text, double value);

    std::string name_;
    FontState font_;
    WidthModel width_;
    double x_ = 0.0;
    mutable std::vector<PrintEvent> events_;
    std::vector<PrintedDocument> documents_;
    PrintedDocument page_;
    PrintedLine line_;
    bool lineStarted_ = false;
    int documentsEnded_ = 0;
    int refuseFrom_ = 0;
    std::string refusal_;
    bool refusalJobsWait_ = false;
    std::string documentName_;
    std::vector<std::string> documentNames_;
    int preparations_ = 0;
    PrintedDocument drawnAhead_;
};

// A fixed list of recording printers; the current one is replaced by a fresh printer of the same
// name whenever a position is made current, as the real list does.
class RecordingPrinterList final : public Printing::PrinterList {
public:
    // defaultPosition -1: no default printer.
    explicit RecordingPrinterList(std::vector<std::string> names, int defaultPosition = 0);

    void readInstalled() override;
    int count() const override { return static_cast<int>(names_.size()); }
    std::string deviceName(int position) const override;
    void makeCurrent(int position) override;
    RecordingPrinter& current() override { return *current_; }
    void prepareCurrent() override { current_->prepare(); }

    // What the next readInstalled will find.
    void setInstalled(std::vector<std::string> names) { installed_ = std::move(names); }
    int reads() const { return reads_; }
    // Called at every readInstalled, before it reads: a test notes there what the dialog and the
    // main window show at that moment.
    void onRead(std::function<void()> hook) { onRead_ = std::move(hook); }
    // Every position made current, in order.
    const std::vector<int>& madeCurrent() const { return madeCurrent_; }

private:
    std::vector<std::string> installed_;
    std::vector<std::string> names_; // as read last
    std::unique_ptr<RecordingPrinter> current_;
    std::vector<int> madeCurrent_;
    int reads_ = 0;
    std::function<void()> onRead_;
};

} // namespace TestSupport
