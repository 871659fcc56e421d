#include "printing/qt_queue_checks.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace Printing {

std::optional<QueueProblem> QtQueueChecks::queueProblem(const std::string& name) const {
    const QString queue = QString::fromStdString(name);
    // Asked afresh each time: the queue may have been removed since the list was read.
    if (!QPrinterInfo::availablePrinterNames().contains(queue)) {
        return QueueProblem{"the printer is no longer installed"};
    }
    // Qt's print devices report a paused or stopped queue as being in error.
    const QPrinter::PrinterState state = QPrinterInfo::printerInfo(queue).state();
    if (state == QPrinter::Error || state == QPrinter::Aborted) {
        return QueueProblem{"the printer is stopped", true};
    }
    return std::nullopt;
}

} // namespace Printing
