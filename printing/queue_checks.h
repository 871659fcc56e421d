#pragma once

// A question to the printing service that Qt's printing classes do not answer: whether a queue
// can take a job right now. Qt silently prints on the default printer when the chosen queue has
// gone, and a stopped queue holds what it gets; asked before each document, this keeps a job
// from going where it cannot print. How much can be asked depends on the printing system, so
// each has its own checks.

#include <optional>
#include <string>

namespace Printing {

// Why a queue cannot take a job, in plain words ("the printer is stopped (paper jam)").
struct QueueProblem {
    std::string reason;
    // The service keeps the jobs the queue took before and prints them once the queue or the
    // service runs again (a stopped queue, a scheduler that is not running).
    bool jobsWait = false;

    bool operator==(const QueueProblem&) const = default;
};

class QueueChecks {
public:
    virtual ~QueueChecks() = default;

    // Why the named queue cannot take a job now; nothing when it can.
    virtual std::optional<QueueProblem> queueProblem(const std::string& name) const = 0;
};

// The checks of the printing system this build was made for (TALOREN_WITH_CUPS), for the
// whole process.
const QueueChecks& printServiceChecks();

} // namespace Printing
