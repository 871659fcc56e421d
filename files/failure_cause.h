#pragma once

// The cause of a failed file operation in plain words, for the one message a writer gives.
// Plain C++ over POSIX.

#include <string>

namespace Files {

// "no space left on the device" for ENOSPC; causes without words of our own as the C library
// words them, in lower case.
std::string causeOf(int error);

} // namespace Files
