#pragma once

// Questions to the printing service that Qt's printing classes do not answer: whether a queue
// can take a job right now, and whether the job Qt handed over last was accepted. Qt hands the
// finished document to the service but ignores the answer, and silently prints on the default
// printer when the chosen queue has gone; these checks keep a refused job from passing as
// printed. How much can be asked depends on the printing system, so each has its own checks.

#include <optional>
#include <string>

namespace Printing {

class QueueChecks {
public:
    virtual ~QueueChecks() = default;

    // Why the named queue cannot take a job now, in plain words; nothing when it can.
    virtual std::optional<std::string> queueProblem(const std::string& name) const = 0;
    // Why the printing service refused the job QPainter::end just handed to the named queue on
    // this thread; nothing when it was accepted or the service does not say.
    virtual std::optional<std::string> jobProblem(const std::string& name) const = 0;
};

// The checks of the printing system this build was made for (TALOREN_WITH_CUPS), for the
// whole process.
const QueueChecks& printServiceChecks();

} // namespace Printing
