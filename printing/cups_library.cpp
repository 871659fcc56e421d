#include "printing/cups_library.h"

#include <dlfcn.h>

namespace Printing {

namespace {

template <typename Function> bool resolve(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

} // namespace

const CupsLibrary* cups() {
    static const CupsLibrary* const loaded = []() -> const CupsLibrary* {
        void* library = dlopen("libcups.so.2", RTLD_NOW);
        if (library == nullptr) {
            return nullptr;
        }
        static CupsLibrary api;
        const bool complete = resolve(library, "cupsLastError", api.lastError) &&
                              resolve(library, "cupsLastErrorString", api.lastErrorString) &&
                              resolve(library, "cupsServer", api.server) &&
                              resolve(library, "cupsEncryption", api.encryption) &&
                              resolve(library, "ippPort", api.port) &&
                              resolve(library, "httpConnect2", api.connect) &&
                              resolve(library, "httpClose", api.close) &&
                              resolve(library, "ippNewRequest", api.newRequest) &&
                              resolve(library, "ippAddString", api.addString) &&
                              resolve(library, "ippAddStrings", api.addStrings) &&
                              resolve(library, "cupsDoRequest", api.doRequest) &&
                              resolve(library, "ippGetStatusCode", api.statusCode) &&
                              resolve(library, "ippFindAttribute", api.findAttribute) &&
                              resolve(library, "ippGetString", api.getString) &&
                              resolve(library, "ippGetInteger", api.getInteger) &&
                              resolve(library, "ippGetBoolean", api.getBoolean) &&
                              resolve(library, "ippDelete", api.deleteMessage) &&
                              resolve(library, "cupsAddOption", api.addOption) &&
                              resolve(library, "cupsFreeOptions", api.freeOptions) &&
                              resolve(library, "cupsEncodeOptions2", api.encodeOptions) &&
                              resolve(library, "cupsDoIORequest", api.doIORequest) &&
                              resolve(library, "cupsUser", api.user);
        return complete ? &api : nullptr;
    }();
    return loaded;
}

} // namespace Printing
