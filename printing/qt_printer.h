#pragma once

// The real printers, through Qt's printing classes: one QPrinter for a printer as long as it is
// the current one, so the page measures and every copy of a print share it; one job per
// document; positions in twips converted from the printer's resolution; and the printing
// service asked whether each job can go and whether it went (printing/queue_checks.h).
// A document is laid out against its printer's metrics as it comes and drawn only at endDoc,
// after a last check of the queue, so a document that cannot be printed is never handed over
// (Qt's print engine cannot call back a job once painting has begun). Where the printing system
// takes files (printing/job_sender.h), the document is written to a file of the temporary
// folder that has no name there (files/unnamed_file.h), checked to be whole, and that same file
// is sent; a document drawn ahead while the Print dialog shows is sent as it was drawn if the
// print lays out the same document.

#include "printing/laid_out_printer.h"
#include "printing/printer_list.h"

#include <QStringList>
#include <memory>
#include <optional>

class QPrinter;

namespace Files {
class UnnamedFile;
} // namespace Files

namespace Printing {

class QtPrinter final : public LaidOutPrinter {
public:
    // A fresh printer starts in Arial 10 (printing/laid_out_printer.h).
    explicit QtPrinter(QString name);
    ~QtPrinter() override;
    QtPrinter(const QtPrinter&) = delete;
    QtPrinter& operator=(const QtPrinter&) = delete;

    std::string deviceName() const override { return name_.toStdString(); }
    // Makes the device now, with the printing service's questions about the queue that come with
    // it, ahead of the first document.
    void prepare();
    void setDocumentName(const std::string& name) override;
    double textWidth(std::string_view text) const override;
    void printPiece(std::string_view text) override;
    void endLine() override;
    JobOutcome endDoc() override;
    // Where the printing system takes files: drawn into a file kept for the next document.
    void drawAhead(const std::function<void(PrinterDevice&)>& layOut) override;
    void forgetDrawnAhead() override;

private:
    struct DrawnAhead;

    // The QPrinter of this printer, made at the first need.
    QPrinter& device() const;
    // Starts the document on first output; false when it cannot be printed (the reason kept).
    bool startDocument();
    JobOutcome printDocument();
    // Draws the laid-out document on the device, with a write beyond the file size limit failing
    // instead of ending the program; false when painting could not start.
    bool paint();
    // Draws the laid-out document into a new unnamed file of the temporary folder, and checks
    // that it came out whole.
    JobOutcome drawToFile(Files::UnnamedFile& file);
    JobOutcome sendThroughFile();

    QString name_;
    QString documentName_;
    mutable std::unique_ptr<QPrinter> device_;
    bool started_ = false;
    std::optional<JobOutcome> failure_; // why the current document cannot be printed
    std::unique_ptr<DrawnAhead> ahead_; // for the next document only
};

class QtPrinterList final : public PrinterList {
public:
    void readInstalled() override;
    int count() const override { return static_cast<int>(names_.size()); }
    std::string deviceName(int position) const override;
    void makeCurrent(int position) override;
    PrinterDevice& current() override;
    void prepareCurrent() override;

private:
    QStringList names_;
    std::unique_ptr<QtPrinter> current_;
};

} // namespace Printing
