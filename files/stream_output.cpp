#include "files/stream_output.h"

#include "files/failure_cause.h"

#include <cerrno>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Files {

namespace {

// 0 once the descriptor takes data again, otherwise errno.
int waitUntilWritable(int fd) {
    pollfd ready{fd, POLLOUT, 0};
    while (::poll(&ready, 1, -1) < 0) {
        if (errno != EINTR) {
            return errno;
        }
    }
    // POLLERR or POLLHUP: the next write says what it is (EPIPE and its signal, for a pipe).
    return 0;
}

} // namespace

int writeWhole(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t written = ::write(fd, data.data(), data.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (const int error = waitUntilWritable(fd)) {
                return error;
            }
            continue;
        }
        if (written <= 0) {
            return written < 0 ? errno : EIO;
        }
        data.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

std::optional<std::string> writeThroughDescriptor(int fd, std::string_view data) {
    if (const int error = writeWhole(fd, data)) {
        return causeOf(error);
    }
    if (struct stat out{}; ::fstat(fd, &out) == 0 && S_ISREG(out.st_mode) && ::fsync(fd) != 0) {
        return causeOf(errno);
    }
    return std::nullopt;
}

} // namespace Files
