#pragma once

// Data written to an open descriptor as a stream, where it stands: standard output, a pipe, a
// terminal, a device, or a file the shell opened (">>" appends, ">" truncated it). A
// descriptor set non-blocking (a caller's pipe with O_NONBLOCK whose reader is slow) is waited
// for with poll, never given up on. A reader that has closed the pipe ends the program by
// SIGPIPE, silently, as other command-line tools end; where the caller ignores SIGPIPE the
// write fails with "the reading end of the pipe is closed". Plain C++ over POSIX.

#include <optional>
#include <string>
#include <string_view>

namespace Files {

// 0 when all of the data was written, otherwise errno.
int writeWhole(int fd, std::string_view data);

// Empty when all of the data was written; otherwise the cause in plain words. A regular file
// behind the descriptor is flushed to the disk too: some file systems (NFS) only say then that
// the data did not fit.
std::optional<std::string> writeThroughDescriptor(int fd, std::string_view data);

} // namespace Files
