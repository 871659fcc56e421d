#pragma once

// A finished document (the PDF of --pdf) put where the command line names, whole or not at
// all. "-" is standard output. A character device or a FIFO is written through in place, as a
// stream. A regular file, or one a symbolic link leads to, is replaced by a complete copy
// written beside it, flushed to the disk and renamed over it, keeping its owner and mode; a new
// file is made the same way. Anything else (a folder, a block device, a socket, a dangling or
// looping link) is refused and left alone. The name reaches the file system as the bytes
// given, which need be no UTF-8. Plain C++ over POSIX.

#include <optional>
#include <string>
#include <string_view>

namespace Files {

// Empty when all of the data was written; otherwise the cause in plain words ("no space left
// on the device"). A standard output the program was started without is held open for
// reading only (main), so no file the program opens takes its number, and writing fails here.
std::optional<std::string> writeToStandardOutput(std::string_view data);

// Empty when all of the data is in place; otherwise the cause in plain words, and an existing
// file is left as it was, with nothing left beside it.
std::optional<std::string> writeToNamedFile(const std::string& path, std::string_view data);

} // namespace Files
