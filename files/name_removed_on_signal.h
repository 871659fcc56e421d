#pragma once

// A name in a folder that a terminating signal removes before the program ends: the name a
// copy has before it is renamed over the file it replaces. The signal then takes its course
// (its default action, raised again), so the program ends as it would have, with nothing left
// beside the target. Signals the program ignores stay ignored, and its own handlers stay. A
// SIGKILL cannot be caught: the copy has a name only between two system calls where the file
// system offers unnamed files (files/replace_file.h). One name at a time. Plain C++ over POSIX.

#include <csignal>
#include <string>

namespace Files {

class NameRemovedOnSignal {
public:
    // folder: a descriptor of the folder, kept open by the caller while this lives.
    NameRemovedOnSignal(int folder, const std::string& name);
    // The name stays: it has been renamed, or the caller removes it.
    ~NameRemovedOnSignal();
    NameRemovedOnSignal(const NameRemovedOnSignal&) = delete;
    NameRemovedOnSignal& operator=(const NameRemovedOnSignal&) = delete;
};

// The terminating signals held back while this lives, so that a name is made and guarded as
// one step: a signal between the two would leave the name, or remove another's of the same.
class TerminatingSignalsHeld {
public:
    TerminatingSignalsHeld();
    ~TerminatingSignalsHeld();
    TerminatingSignalsHeld(const TerminatingSignalsHeld&) = delete;
    TerminatingSignalsHeld& operator=(const TerminatingSignalsHeld&) = delete;

private:
    sigset_t before_;
};

} // namespace Files
