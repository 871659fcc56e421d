#pragma once

// Beyond the file size limit (ulimit -f) a write ends the whole program by SIGXFSZ, the user's
// window with it, and the message saying why never comes. While one of these lives the signal
// is ignored, so the write fails instead (EFBIG) and is handled as any other failed write.
// Plain C++ over POSIX.

#include <csignal>

namespace Files {

class FileSizeSignalIgnored {
public:
    FileSizeSignalIgnored();
    ~FileSizeSignalIgnored();
    FileSizeSignalIgnored(const FileSizeSignalIgnored&) = delete;
    FileSizeSignalIgnored& operator=(const FileSizeSignalIgnored&) = delete;

private:
    struct sigaction before_ {};
};

} // namespace Files
