#pragma once

// Questions to the CUPS scheduler that Qt's printing classes do not answer: whether a queue can
// take a job right now, and whether the job Qt handed over last was accepted. Qt hands the
// finished document to CUPS but ignores the answer, and silently prints on the default printer
// when the chosen queue has gone; these checks keep a refused job from passing as printed.

#include <optional>
#include <string>

namespace Printing::Cups {

// Why the named queue cannot take a job now, in plain words; nothing when it can.
std::optional<std::string> queueProblem(const std::string& name);

// Why the scheduler refused the last request made on this thread (for a job handed over by
// QPainter::end, the job itself); nothing when it was accepted.
std::optional<std::string> lastRequestProblem(const std::string& name);

} // namespace Printing::Cups
