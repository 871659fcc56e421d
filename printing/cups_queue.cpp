#include "printing/cups_queue.h"

#include "printing/cups_library.h"

#include <iterator>
#include <memory>
#include <unistd.h>

namespace Printing {

namespace {

const char* const notRunning = "the printing service is not running";
const char* const notInstalled = "the printer is no longer installed";
const char* const notAccepting = "the printer does not accept jobs at the moment";
const char* const stopped = "the printer is stopped";
const char* const refused = "the printing service refused the job";

// What CUPS puts in printer-state-message when a queue is stopped without a reason.
const char* const noReasonGiven = "Paused";

struct IppFree {
    void operator()(ipp_t* message) const { cups()->deleteMessage(message); }
};

// CUPS takes jobs for the queue itself; an instance ("beta/draft") is only a set of options.
std::string queueOf(const std::string& name) {
    return name.substr(0, name.find('/'));
}

// A missing queue and a missing scheduler can read alike; only a connection tells them apart.
bool schedulerRunning(const CupsLibrary& api) {
    http_t* http = api.connect(api.server(), api.port(), nullptr, AF_UNSPEC, api.encryption(), 1,
                               5000, nullptr);
    if (http == nullptr) {
        return false;
    }
    api.close(http);
    return true;
}

std::string text(const CupsLibrary& api, ipp_t* response, const char* name) {
    ipp_attribute_t* attribute = api.findAttribute(response, name, IPP_TAG_ZERO);
    const char* value = attribute != nullptr ? api.getString(attribute, 0, nullptr) : nullptr;
    return value != nullptr ? value : "";
}

} // namespace

std::optional<QueueProblem> CupsQueueChecks::queueProblem(const std::string& name) const {
    const CupsLibrary* api = cups();
    if (api == nullptr) {
        return QueueProblem{notRunning, true};
    }
    // One request for exactly what is needed, the reason for a stop among it.
    ipp_t* request = api->newRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    const std::string uri = "ipp://localhost/printers/" + queueOf(name);
    api->addString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.c_str());
    static const char* const wanted[] = {"printer-is-accepting-jobs", "printer-state",
                                         "printer-state-message"};
    api->addStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                    std::size(wanted), nullptr, wanted);
    const std::unique_ptr<ipp_t, IppFree> response(api->doRequest(CUPS_HTTP_DEFAULT, request, "/"));
    if (!response) {
        return schedulerRunning(*api) ? QueueProblem{notInstalled} : QueueProblem{notRunning, true};
    }
    const ipp_status_t status = api->statusCode(response.get());
    if (status == IPP_STATUS_ERROR_NOT_FOUND) {
        return QueueProblem{notInstalled};
    }
    if (status > IPP_STATUS_OK_EVENTS_COMPLETE) {
        const char* detail = api->lastErrorString();
        return QueueProblem{std::string(refused) + (detail != nullptr && *detail != '\0'
                                                        ? " (" + std::string(detail) + ")"
                                                        : "")};
    }
    ipp_attribute_t* accepting =
        api->findAttribute(response.get(), "printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
    if (accepting != nullptr && api->getBoolean(accepting, 0) == 0) {
        return QueueProblem{notAccepting};
    }
    // A stopped queue would hold the job until someone resumes it.
    ipp_attribute_t* state = api->findAttribute(response.get(), "printer-state", IPP_TAG_ENUM);
    if (state != nullptr && api->getInteger(state, 0) == IPP_PSTATE_STOPPED) {
        const std::string message = text(*api, response.get(), "printer-state-message");
        const bool given = !message.empty() && message != noReasonGiven;
        return QueueProblem{std::string(stopped) + (given ? " (" + message + ")" : ""), true};
    }
    return std::nullopt;
}

std::optional<QueueProblem> CupsJobSender::sendFile(const std::string& queue, int descriptor,
                                                    const std::string& title,
                                                    const std::string& media) const {
    const CupsLibrary* api = cups();
    if (api == nullptr) {
        return QueueProblem{notRunning, true};
    }
    // One Print-Job request with the file, where cupsPrintFile would look the queue up twice
    // more and make two requests of Create-Job and Send-Document.
    const std::string name = queueOf(queue);
    ipp_t* request = api->newRequest(IPP_OP_PRINT_JOB);
    const std::string uri = "ipp://localhost/printers/" + name;
    api->addString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.c_str());
    api->addString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                   api->user());
    api->addString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, title.c_str());
    api->addString(request, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr,
                   "application/pdf");
    if (!media.empty()) {
        cups_option_t* options = nullptr;
        const int count = api->addOption("media", media.c_str(), 0, &options);
        api->encodeOptions(request, count, options, IPP_TAG_JOB);
        api->freeOptions(count, options);
    }
    const std::string resource = "/printers/" + name;
    // Sent from its first byte, wherever its offset stands: the request reads on from there.
    ::lseek(descriptor, 0, SEEK_SET);
    const std::unique_ptr<ipp_t, IppFree> response(
        api->doIORequest(CUPS_HTTP_DEFAULT, request, resource.c_str(), descriptor, -1));
    // A job the scheduler took has an id; it holds the job in a stopped queue.
    if (response && api->statusCode(response.get()) <= IPP_STATUS_OK_EVENTS_COMPLETE &&
        api->findAttribute(response.get(), "job-id", IPP_TAG_INTEGER) != nullptr) {
        return std::nullopt;
    }
    const ipp_status_t status = api->lastError();
    const char* const reason = api->lastErrorString();
    const std::string detail = reason != nullptr ? reason : "";
    // The status of a refused job is often a bare internal error; asking about the queue again
    // usually gives the plain reason.
    if (auto problem = CupsQueueChecks().queueProblem(queue)) {
        return problem;
    }
    if (status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE) {
        return QueueProblem{notRunning, true};
    }
    if (status == IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS) {
        return QueueProblem{notAccepting};
    }
    return QueueProblem{std::string(refused) + (detail.empty() ? "" : " (" + detail + ")")};
}

} // namespace Printing
