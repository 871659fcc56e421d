#pragma once

// The program's answers on stdout, checked: a full disk or a closed stdout is an error with one
// message and status 1, never a silent half answer. A non-blocking stdout (a caller's pipe) is
// waited for; a reader that closes the pipe early ends the program by SIGPIPE, silently, as it
// ends other command-line tools (with SIGPIPE ignored by the caller: the message and status 1).
// Plain C++.

#include <string_view>

namespace App {

// Writes the text to stdout and flushes it; 0, or 1 once "cannot write the answer: <why>" has
// been said on stderr.
int printAnswer(std::string_view text);

// A standard stream the program was started without (`taloren >&-`) is opened on /dev/null for
// reading only: no file the program opens later takes its number, and writing to it still
// fails, as it would have on the closed one.
void holdClosedStandardStreams();

} // namespace App
