#include "printing/qt_printer.h"

#include "printing/queue_checks.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace Printing {

namespace {

constexpr double twipsPerInch = 1440.0;

std::unique_ptr<QPrinter> printerFor(const QString& name) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setPrinterName(name);
    return printer;
}

double twipsPerPixel(const QPrinter& printer) {
    return twipsPerInch / printer.logicalDpiX();
}

QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

QtPrinter::QtPrinter(QString name) : name_(std::move(name)), font_(QStringLiteral("Arial")) {
    font_.setPointSizeF(10);
}

QtPrinter::~QtPrinter() = default;

void QtPrinter::setFontName(const std::string& name) {
    font_.setFamily(QString::fromStdString(name));
}

void QtPrinter::setFontBold(bool bold) {
    font_.setBold(bold);
}

void QtPrinter::setFontSize(double points) {
    font_.setPointSizeF(points);
}

void QtPrinter::setFontUnderline(bool underline) {
    font_.setUnderline(underline);
}

double QtPrinter::textWidth(std::string_view text) const {
    if (job_) {
        return QFontMetricsF(font_, job_.get()).horizontalAdvance(fromUtf8(text)) *
               twipsPerPixel(*job_);
    }
    // Between documents the widths still come from this printer's resolution.
    const auto measure = printerFor(name_);
    return QFontMetricsF(font_, measure.get()).horizontalAdvance(fromUtf8(text)) *
           twipsPerPixel(*measure);
}

bool QtPrinter::startDocument() {
    if (failure_) {
        return false;
    }
    if (job_) {
        return true;
    }
    if (name_.isEmpty()) {
        failure_ = "no printer is chosen";
        return false;
    }
    if (auto problem = printServiceChecks().queueProblem(name_.toStdString())) {
        failure_ = std::move(problem);
        return false;
    }
    job_ = printerFor(name_);
    // QPrinter quietly falls back to the default printer (or a PDF file) for a name it does not
    // know; printing there instead would be worse than not printing.
    if (job_->printerName() != name_ || job_->outputFormat() != QPrinter::NativeFormat) {
        failure_ = "the printer is no longer installed";
        job_.reset();
        return false;
    }
    job_->setDocName(QStringLiteral("Buffer recipe"));
    job_->setFullPage(false);
    y_ = 0.0;
    return true;
}

void QtPrinter::printPiece(std::string_view text) {
    if (!startDocument()) {
        return;
    }
    const QString piece = fromUtf8(text);
    const QFontMetricsF metrics(font_, job_.get());
    const double perPixel = twipsPerPixel(*job_);
    items_.push_back(TextItem{QPointF(x_ / perPixel, y_ + metrics.ascent()), font_, piece});
    x_ += metrics.horizontalAdvance(piece) * perPixel;
}

void QtPrinter::printNumber(double value, const NumberText::NumberFormat& marks) {
    printPiece(numberItemText(value, marks));
}

void QtPrinter::endLine() {
    x_ = 0.0;
    if (!startDocument()) {
        return;
    }
    y_ += QFontMetricsF(font_, job_.get()).lineSpacing();
}

JobOutcome QtPrinter::endDoc() {
    JobOutcome outcome;
    if (failure_) {
        outcome = JobOutcome{false, *failure_};
    } else if (job_) {
        outcome = printDocument();
    }
    // Nothing printed since the last endDoc: no document to hand over.
    failure_.reset();
    job_.reset();
    items_.clear();
    x_ = 0.0;
    y_ = 0.0;
    return outcome;
}

JobOutcome QtPrinter::printDocument() {
    const std::string name = name_.toStdString();
    // The queue may have gone or been stopped while the page was laid out.
    if (auto problem = printServiceChecks().queueProblem(name)) {
        return JobOutcome{false, *problem};
    }
    QPainter painter;
    if (!painter.begin(job_.get())) {
        return JobOutcome{false, "the printing service did not start the job"};
    }
    for (const TextItem& item : items_) {
        painter.setFont(item.font);
        painter.drawText(item.baseline, item.text);
    }
    painter.end();
    // Qt hands the document to the printing service inside end() and drops the answer; ask.
    if (auto problem = printServiceChecks().jobProblem(name)) {
        return JobOutcome{false, *problem};
    }
    if (job_->printerState() == QPrinter::Error || job_->printerState() == QPrinter::Aborted) {
        return JobOutcome{false, "the printing service refused the job"};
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

} // namespace Printing
