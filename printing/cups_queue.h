#pragma once

// The checks asked of the CUPS scheduler itself, which knows why a queue cannot take a job and
// answers every job Qt hands over.

#include "printing/queue_checks.h"

namespace Printing {

class CupsQueueChecks final : public QueueChecks {
public:
    std::optional<std::string> queueProblem(const std::string& name) const override;
    // The answer to the last request made on this thread: for a job handed over by
    // QPainter::end, the job itself.
    std::optional<std::string> jobProblem(const std::string& name) const override;
};

} // namespace Printing
