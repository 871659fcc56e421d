#include "printing/qt_printer.h"

#include "files/file_size_signal.h"
#include "files/unnamed_file.h"
#include "printing/document_creator.h"
#include "printing/job_sender.h"
#include "printing/queue_checks.h"
#include "printing/whole_document.h"

#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace Printing {

struct QtPrinter::DrawnAhead {
    Files::UnnamedFile file;
    Layout layout;
    QString documentName;

    bool isOf(const Layout& document, const QString& name) const;
};

QtPrinter::QtPrinter(QString name) : name_(std::move(name)) {}

QtPrinter::~QtPrinter() = default;

QPrinter& QtPrinter::device() const {
    // Each QPrinter asks the printing service about its queue several times over; made once, the
    // measures and all copies of a print cost those questions only once.
    if (!device_) {
        // Made for the named printer straight away: a QPrinter made first for the default one
        // would ask the service for that too.
        device_ =
            std::make_unique<QPrinter>(QPrinterInfo::printerInfo(name_), QPrinter::HighResolution);
        device_->setFullPage(false);
    }
    return *device_;
}

void QtPrinter::prepare() {
    if (!name_.isEmpty()) {
        device();
    }
}

void QtPrinter::setDocumentName(const std::string& name) {
    documentName_ = QString::fromStdString(name);
}

double QtPrinter::textWidth(std::string_view text) const {
    return measure(text, device());
}

bool QtPrinter::startDocument() {
    if (failure_) {
        return false;
    }
    if (started_) {
        return true;
    }
    if (name_.isEmpty()) {
        failure_ = JobOutcome{false, "no printer is chosen"};
        return false;
    }
    QPrinter& printer = device();
    // QPrinter quietly falls back to the default printer (or a PDF file) for a name it does not
    // know; printing there instead would be worse than not printing. A queue that has gone and a
    // printing service that has stopped look alike here; the service tells them apart.
    if (printer.printerName() != name_ || printer.outputFormat() != QPrinter::NativeFormat) {
        const auto problem = printServiceChecks().queueProblem(name_.toStdString());
        failure_ = problem ? JobOutcome{false, problem->reason, problem->jobsWait}
                           : JobOutcome{false, "the printer is no longer installed"};
        device_.reset(); // made afresh for the next document
        ahead_.reset();
        return false;
    }
    printer.setDocName(documentName_);
    printer.setCreator(documentCreator());
    started_ = true;
    return true;
}

void QtPrinter::printPiece(std::string_view text) {
    if (!startDocument()) {
        return;
    }
    place(text, *device_);
}

void QtPrinter::endLine() {
    if (!startDocument()) {
        setCurrentX(0.0); // the line ends all the same
        return;
    }
    newLine(*device_);
}

JobOutcome QtPrinter::endDoc() {
    JobOutcome outcome;
    if (failure_) {
        outcome = *failure_;
    } else if (started_) {
        outcome = printDocument();
    }
    // Nothing printed since the last endDoc: no document to hand over.
    failure_.reset();
    started_ = false;
    clearDocument();
    ahead_.reset(); // drawn for this document, or for one that did not come
    return outcome;
}

bool QtPrinter::DrawnAhead::isOf(const Layout& document, const QString& name) const {
    return layout == document && documentName == name;
}

void QtPrinter::drawAhead(const std::function<void(PrinterDevice&)>& layOut) {
    // Qt's print engine hands over whatever it draws; a document under way is left alone.
    if (printServiceSender() == nullptr || started_ || failure_) {
        ahead_.reset();
        return;
    }
    const Setting before = setting();
    const QString nameBefore = documentName_;
    layOut(*this);
    if (!started_) {
        ahead_.reset();
    } else if (!ahead_ || !ahead_->isOf(layout(), documentName_)) {
        ahead_ = std::make_unique<DrawnAhead>();
        if (!drawToFile(ahead_->file).accepted) {
            ahead_.reset();
        } else {
            ahead_->layout = layout();
            ahead_->documentName = documentName_;
        }
    }
    failure_.reset();
    started_ = false;
    clearDocument();
    restore(before);
    documentName_ = nameBefore;
}

void QtPrinter::forgetDrawnAhead() {
    ahead_.reset();
}

JobOutcome QtPrinter::printDocument() {
    // The queue may have gone or been stopped since the last document.
    if (auto problem = printServiceChecks().queueProblem(name_.toStdString())) {
        return JobOutcome{false, problem->reason, problem->jobsWait};
    }
    if (printServiceSender() != nullptr) {
        return sendThroughFile();
    }
    // Qt's print engine hands the document over inside QPainter::end.
    if (!paint()) {
        return JobOutcome{false, "the printing service did not start the job"};
    }
    if (device_->printerState() == QPrinter::Error ||
        device_->printerState() == QPrinter::Aborted) {
        return JobOutcome{false, "the printing service refused the job"};
    }
    return {};
}

bool QtPrinter::paint() {
    // Qt's print engine writes the document to a file (its own temporary one, or ours) as it
    // paints: beyond the file size limit that write fails, not the program.
    const Files::FileSizeSignalIgnored quiet;
    QPainter painter;
    if (!painter.begin(device_.get())) {
        return false;
    }
    draw(painter);
    return painter.end();
}

JobOutcome QtPrinter::drawToFile(Files::UnnamedFile& file) {
    const std::string folder = Files::temporaryFolder();
    file = Files::UnnamedFile::create(folder);
    if (!file.isOpen()) {
        return JobOutcome{false, "the temporary folder (" + folder + ") cannot be written to (" +
                                     file.problem() + ")"};
    }
    // With a file name (one not ending in .pdf) Qt's print engine writes the document it would
    // send, laid out for this printer, to the file and sends nothing. The name is the process's
    // own for the unnamed file: no other process can put anything else under it.
    device_->setOutputFileName(QFile::decodeName(file.ownPath().c_str()));
    const bool painted = paint();
    device_->setOutputFileName(QString());
    // The engine writes on without telling of a failed write; the file shows whether it is whole.
    const std::string cannotWrite =
        "the document cannot be written to the temporary folder (" + folder + ")";
    if (!painted) {
        return JobOutcome{false, cannotWrite}; // the engine could not open it
    }
    const std::optional<std::string> drawn = file.contents();
    if (!drawn || !isWholePdf(*drawn)) {
        return JobOutcome{false, cannotWrite + ": " + file.causeOfShortWrite()};
    }
    return {};
}

JobOutcome QtPrinter::sendThroughFile() {
    std::unique_ptr<DrawnAhead> drawn = std::move(ahead_);
    if (!drawn || !drawn->isOf(layout(), documentName_)) {
        drawn = std::make_unique<DrawnAhead>();
        if (JobOutcome failure = drawToFile(drawn->file); !failure.accepted) {
            return failure;
        }
    }
    const std::string media = device_->pageLayout().pageSize().key().toStdString();
    if (auto problem = printServiceSender()->sendFile(name_.toStdString(), drawn->file.descriptor(),
                                                      documentName_.toStdString(), media)) {
        return JobOutcome{false, problem->reason, problem->jobsWait};
    }
    return {};
}

void QtPrinterList::readInstalled() {
    names_ = QPrinterInfo::availablePrinterNames();
}

std::string QtPrinterList::deviceName(int position) const {
    if (position < 0 || position >= count()) {
        return {};
    }
    return names_.at(position).toStdString();
}

void QtPrinterList::makeCurrent(int position) {
    if (position < 0 || position >= count()) {
        return;
    }
    current_ = std::make_unique<QtPrinter>(names_.at(position));
}

PrinterDevice& QtPrinterList::current() {
    if (!current_) {
        current_ = std::make_unique<QtPrinter>(QPrinterInfo::defaultPrinterName());
    }
    return *current_;
}

void QtPrinterList::prepareCurrent() {
    if (current_) {
        current_->prepare();
    }
}

} // namespace Printing
