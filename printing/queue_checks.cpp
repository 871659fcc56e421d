#include "printing/queue_checks.h"

#include "printing/job_sender.h"

// The one place that picks the printing system; printing/CMakeLists.txt sets the switch.
#if TALOREN_WITH_CUPS
#include "printing/cups_queue.h"
#else
#include "printing/qt_queue_checks.h"
#endif

namespace Printing {

const QueueChecks& printServiceChecks() {
#if TALOREN_WITH_CUPS
    static const CupsQueueChecks checks;
#else
    static const QtQueueChecks checks;
#endif
    return checks;
}

const JobSender* printServiceSender() {
#if TALOREN_WITH_CUPS
    static const CupsJobSender sender;
    return &sender;
#else
    return nullptr;
#endif
}

} // namespace Printing
