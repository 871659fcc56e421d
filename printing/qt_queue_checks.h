#pragma once

// The checks where Qt's printing classes are all there is to ask (a build without CUPS): what
// QPrinterInfo reports about the installed queues. A queue that refuses jobs looks idle to Qt;
// whether the service took a job is left to what QPrinter itself reports after painting.

#include "printing/queue_checks.h"

namespace Printing {

class QtQueueChecks final : public QueueChecks {
public:
    std::optional<QueueProblem> queueProblem(const std::string& name) const override;
};

} // namespace Printing
