#include "printing/cups_queue.h"

#include <cups/cups.h>
#include <dlfcn.h>
#include <memory>
#include <string_view>

namespace Printing {

namespace {

// libcups is opened at the first question instead of being linked: linked, it and the twenty
// libraries it pulls in (TLS, Kerberos, service discovery) would load at every start of the
// program, which mostly never prints. Qt's print plugin has it loaded by then anyway, and this
// is the same library, so cupsLastError still sees the requests Qt made.
struct CupsLibrary {
    decltype(&::cupsGetNamedDest) getNamedDest = nullptr;
    decltype(&::cupsGetOption) getOption = nullptr;
    decltype(&::cupsFreeDests) freeDests = nullptr;
    decltype(&::cupsLastError) lastError = nullptr;
    decltype(&::cupsLastErrorString) lastErrorString = nullptr;
    decltype(&::cupsServer) server = nullptr;
    decltype(&::cupsEncryption) encryption = nullptr;
    decltype(&::ippPort) port = nullptr;
    decltype(&::httpConnect2) connect = nullptr;
    decltype(&::httpClose) close = nullptr;
};

template <typename Function> bool resolve(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

// Nothing when libcups cannot be loaded; then there is no printing service to ask either.
const CupsLibrary* cups() {
    static const CupsLibrary* const loaded = []() -> const CupsLibrary* {
        void* library = dlopen("libcups.so.2", RTLD_NOW);
        if (library == nullptr) {
            return nullptr;
        }
        static CupsLibrary api;
        const bool complete = resolve(library, "cupsGetNamedDest", api.getNamedDest) &&
                              resolve(library, "cupsGetOption", api.getOption) &&
                              resolve(library, "cupsFreeDests", api.freeDests) &&
                              resolve(library, "cupsLastError", api.lastError) &&
                              resolve(library, "cupsLastErrorString", api.lastErrorString) &&
                              resolve(library, "cupsServer", api.server) &&
                              resolve(library, "cupsEncryption", api.encryption) &&
                              resolve(library, "ippPort", api.port) &&
                              resolve(library, "httpConnect2", api.connect) &&
                              resolve(library, "httpClose", api.close);
        return complete ? &api : nullptr;
    }();
    return loaded;
}

const char* const notRunning = "the printing service is not running";
const char* const notInstalled = "the printer is no longer installed";
const char* const notAccepting = "the printer does not accept jobs at the moment";
const char* const stopped = "the printer is stopped";

struct DestFree {
    void operator()(cups_dest_t* dest) const { cups()->freeDests(1, dest); }
};

// A missing queue and a missing scheduler both read "not found" on a lookup; only a connection
// tells them apart.
bool schedulerRunning(const CupsLibrary& api) {
    http_t* http = api.connect(api.server(), api.port(), nullptr, AF_UNSPEC, api.encryption(), 1,
                               5000, nullptr);
    if (http == nullptr) {
        return false;
    }
    api.close(http);
    return true;
}

} // namespace

std::optional<std::string> CupsQueueChecks::queueProblem(const std::string& name) const {
    const CupsLibrary* api = cups();
    if (api == nullptr) {
        return notRunning;
    }
    const std::unique_ptr<cups_dest_t, DestFree> dest(
        api->getNamedDest(CUPS_HTTP_DEFAULT, name.c_str(), nullptr));
    if (!dest) {
        return schedulerRunning(*api) ? notInstalled : notRunning;
    }
    const char* accepting =
        api->getOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    if (accepting != nullptr && std::string_view(accepting) == "false") {
        return notAccepting;
    }
    // IPP printer-state 5: stopped. CUPS would hold the job until someone resumes the queue.
    const char* state = api->getOption("printer-state", dest->num_options, dest->options);
    if (state != nullptr && std::string_view(state) == "5") {
        return stopped;
    }
    return std::nullopt;
}

std::optional<std::string> CupsQueueChecks::jobProblem(const std::string& name) const {
    const CupsLibrary* api = cups();
    if (api == nullptr) {
        return notRunning;
    }
    const ipp_status_t status = api->lastError();
    if (status <= IPP_STATUS_OK_EVENTS_COMPLETE) {
        return std::nullopt;
    }
    const char* const reason = api->lastErrorString();
    const std::string detail = reason != nullptr ? reason : "";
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

} // namespace Printing
