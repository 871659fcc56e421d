#include "cups_queue.h"

#include <cups/cups.h>
#include <memory>
#include <string_view>

namespace Printing::Cups {

namespace {

const char* const notRunning = "the printing service is not running";
const char* const notInstalled = "the printer is no longer installed";
const char* const notAccepting = "the printer does not accept jobs at the moment";
const char* const stopped = "the printer is stopped";

struct DestFree {
    void operator()(cups_dest_t* dest) const { cupsFreeDests(1, dest); }
};

// A missing queue and a missing scheduler both read "not found" on a lookup; only a connection
// tells them apart.
bool schedulerRunning() {
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                5000, nullptr);
    if (http == nullptr) {
        return false;
    }
    httpClose(http);
    return true;
}

} // namespace

std::optional<std::string> queueProblem(const std::string& name) {
    const std::unique_ptr<cups_dest_t, DestFree> dest(
        cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.c_str(), nullptr));
    if (!dest) {
        return schedulerRunning() ? notInstalled : notRunning;
    }
    const char* accepting =
        cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    if (accepting != nullptr && std::string_view(accepting) == "false") {
        return notAccepting;
    }
    // IPP printer-state 5: stopped. CUPS would hold the job until someone resumes the queue.
    const char* state = cupsGetOption("printer-state", dest->num_options, dest->options);
    if (state != nullptr && std::string_view(state) == "5") {
        return stopped;
    }
    return std::nullopt;
}

std::optional<std::string> lastRequestProblem(const std::string& name) {
    const ipp_status_t status = cupsLastError();
    if (status <= IPP_STATUS_OK_EVENTS_COMPLETE) {
        return std::nullopt;
    }
    const std::string detail = cupsLastErrorString() ? cupsLastErrorString() : "";
    // The status of a failed job is often a bare internal error; asking about the queue again
    // usually gives the plain reason.
    if (auto problem = queueProblem(name)) {
        return problem;
    }
    if (status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE) {
        return notRunning;
    }
    if (status == IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS) {
        return notAccepting;
    }
    return "the printing service refused the job" + (detail.empty() ? "" : " (" + detail + ")");
}

} // namespace Printing::Cups
