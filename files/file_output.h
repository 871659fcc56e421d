#pragma once

// A finished document (the PDF of --pdf) put where the command line names, whole or not at
// all, by the rules every writer of the program keeps:
// - "-" is standard output, and a name of one of the program's own descriptors (/dev/stdout,
//   /dev/fd/N, /proc/self/fd/N: files/own_descriptor.h) is that descriptor: both take the
//   document as a stream where they stand, as the shell opened them (">>" appends), waiting for
//   a slow reader (files/stream_output.h).
// - A character device or a FIFO is written through in place, as a stream.
// - A regular file, or one a symbolic link leads to, is replaced by a rename only where the
//   rename loses nothing, else written in place with its space reserved first; a new file is
//   linked in only once complete (files/replace_file.h). A file the user may not write is
//   refused.
// - Anything else (a folder, a block device, a socket, a dangling or looping link) is refused
//   and left alone.
// Every failure leaves an existing file as it was and nothing beside it, with the cause in
// plain words. The name reaches the file system as the bytes given, which need be no UTF-8.
// Beyond the file size limit (ulimit -f) the write fails (EFBIG) instead of killing the
// program; a reader that closes its pipe ends the program by SIGPIPE, as it ends other tools.
// Plain C++ over POSIX.

#include <optional>
#include <string>
#include <string_view>

namespace Files {

// Where a named document goes, judged when this is made: a descriptor the name stands for is
// held from then on, so make it before the program opens files of its own (a closed number
// would otherwise be taken by one of them and written to).
class NamedOutput {
public:
    explicit NamedOutput(std::string path);
    ~NamedOutput();
    NamedOutput(const NamedOutput&) = delete;
    NamedOutput& operator=(const NamedOutput&) = delete;

    // Empty when all of the data is in place; otherwise the cause in plain words, and an
    // existing file is left as it was, with nothing left beside it.
    std::optional<std::string> write(std::string_view data) const;

private:
    std::string path_;
    std::optional<int> descriptor_; // the number the name stands for, if any
    int held_ = -1;                 // a duplicate of it, or -1 where it was not open
};

// Empty when all of the data was written; otherwise the cause in plain words ("no space left
// on the device"). A standard output the program was started without is held open for
// reading only (main), so no file the program opens takes its number, and writing fails here.
std::optional<std::string> writeToStandardOutput(std::string_view data);

} // namespace Files
