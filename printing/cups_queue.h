#pragma once

// The CUPS scheduler asked directly: it knows why a queue cannot take a job, and it answers every
// job this program hands it.

#include "printing/job_sender.h"
#include "printing/queue_checks.h"

namespace Printing {

class CupsQueueChecks final : public QueueChecks {
public:
    std::optional<QueueProblem> queueProblem(const std::string& name) const override;
};

class CupsJobSender final : public JobSender {
public:
    std::optional<QueueProblem> sendFile(const std::string& queue, int descriptor,
                                         const std::string& title,
                                         const std::string& media) const override;
};

} // namespace Printing
