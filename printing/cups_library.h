#pragma once

// libcups, opened at the first question instead of being linked: linked, it and the twenty
// libraries it pulls in (TLS, Kerberos, service discovery) would load at every start of the
// program, which mostly never prints. Qt's print plugin has it loaded by then anyway, and this
// is the same library, so both reach the same scheduler (CUPS_SERVER, client.conf).

#include <cups/cups.h>

namespace Printing {

struct CupsLibrary {
    decltype(&::cupsLastError) lastError = nullptr;
    decltype(&::cupsLastErrorString) lastErrorString = nullptr;
    decltype(&::cupsServer) server = nullptr;
    decltype(&::cupsEncryption) encryption = nullptr;
    decltype(&::ippPort) port = nullptr;
    decltype(&::httpConnect2) connect = nullptr;
    decltype(&::httpClose) close = nullptr;
    decltype(&::ippNewRequest) newRequest = nullptr;
    decltype(&::ippAddString) addString = nullptr;
    decltype(&::ippAddStrings) addStrings = nullptr;
    decltype(&::cupsDoRequest) doRequest = nullptr;
    decltype(&::ippGetStatusCode) statusCode = nullptr;
    decltype(&::ippFindAttribute) findAttribute = nullptr;
    decltype(&::ippGetString) getString = nullptr;
    decltype(&::ippGetInteger) getInteger = nullptr;
    decltype(&::ippGetBoolean) getBoolean = nullptr;
    decltype(&::ippDelete) deleteMessage = nullptr;
    decltype(&::cupsAddOption) addOption = nullptr;
    decltype(&::cupsFreeOptions) freeOptions = nullptr;
    decltype(&::cupsEncodeOptions2) encodeOptions = nullptr;
    decltype(&::cupsDoIORequest) doIORequest = nullptr;
    decltype(&::cupsUser) user = nullptr;
};

// Nothing when libcups cannot be loaded; then there is no printing service to ask either.
const CupsLibrary* cups();

} // namespace Printing
