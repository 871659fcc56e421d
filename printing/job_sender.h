#pragma once

// Hands a finished document file to the printing service as one job, where the printing system
// takes files from this program (CUPS). Qt's own print engine sends its document too, but it
// drops the service's answer and sends a document written only in part (a full temporary
// folder) all the same; a file this program wrote itself can be checked before it goes. The
// file goes as the descriptor it was checked through, never as a name looked up again.

#include "printing/queue_checks.h"

#include <optional>
#include <string>

namespace Printing {

class JobSender {
public:
    virtual ~JobSender() = default;

    // Sends all of the file open at descriptor (from its first byte, whatever its offset) to the
    // named queue as one job called title, on paper of the given size (a media name such as
    // "A4"; empty for the queue's own). Nothing when the service took the job, else why not.
    virtual std::optional<QueueProblem> sendFile(const std::string& queue, int descriptor,
                                                 const std::string& title,
                                                 const std::string& media) const = 0;
};

// The sender of the printing system this build was made for; nothing where documents go
// through Qt's print engine (a build without CUPS).
const JobSender* printServiceSender();

} // namespace Printing
