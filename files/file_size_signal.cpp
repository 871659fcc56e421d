#include "files/file_size_signal.h"

namespace Files {

FileSizeSignalIgnored::FileSizeSignalIgnored() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, &before_);
}

FileSizeSignalIgnored::~FileSizeSignalIgnored() {
    sigaction(SIGXFSZ, &before_, nullptr);
}

} // namespace Files
