#pragma once

// The program's answers on stdout, checked: a full disk, a closed stdout or a broken pipe is an
// error with one message and status 1, never a silent half answer. Plain C++.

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
