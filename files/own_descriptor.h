#pragma once

// Names by which a process reaches its own open descriptors: /dev/stdin, /dev/stdout,
// /dev/stderr, /dev/fd/N, /proc/self/fd/N (and /proc/thread-self/fd/N, /proc/<own pid>/fd/N),
// directly or through symbolic links that lead there. Opened by the name, such a descriptor
// of a regular file would resolve to the file itself and be replaced, losing what the shell
// meant by ">>"; it is written through the descriptor instead. Plain C++ over POSIX.

#include <optional>
#include <string>

namespace Files {

// The descriptor number the name stands for, or nothing when it names no descriptor of this
// process.
std::optional<int> ownDescriptorNamed(const std::string& path);

} // namespace Files
