#include "printing/qt_queue_checks.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace Printing {

std::optional<std::string> QtQueueChecks::queueProblem(const std::string& name) const {
    const QString queue = QString::fromStdString(name);
    // Asked afresh each time: the queue may have been removed since the list was read.
    if (!QPrinterInfo::availablePrinterNames().contains(queue)) {
        return "the printer is no longer installed";
    }
    // Qt's print devices report a paused or stopped queue as being in error.
    const QPrinter::PrinterState state = QPrinterInfo::printerInfo(queue).state();
    if (state == QPrinter::Error || state == QPrinter::Aborted) {
        return "the printer is stopped";
    }
    return std::nullopt;
}

std::optional<std::string> QtQueueChecks::jobProblem(const std::string&) const {
    return std::nullopt;
}

} // namespace Printing
