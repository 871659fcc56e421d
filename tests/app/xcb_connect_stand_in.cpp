// Preloaded in place of libxcb's xcb_connect(), as a library that gives up during Qt's start:
// it says why on stderr and ends the process with the signal TALOREN_STAND_IN_SIGNAL names
// (ABRT, SEGV, BUS or ILL; ABRT, by abort(), where it is unset).
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string_view>

extern "C" __attribute__((visibility("default"))) void* xcb_connect(const char*, int*) {
    std::fputs("xcb stand-in: no connection today\n", stderr);
    const char* chosen = std::getenv("TALOREN_STAND_IN_SIGNAL");
    const std::string_view name = chosen != nullptr ? chosen : "ABRT";
    if (name == "SEGV") {
        std::raise(SIGSEGV);
    } else if (name == "BUS") {
        std::raise(SIGBUS);
    } else if (name == "ILL") {
        std::raise(SIGILL);
    }
    std::abort();
}
