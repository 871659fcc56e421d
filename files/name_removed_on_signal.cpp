#include "files/name_removed_on_signal.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

namespace Files {

namespace {

// The signals whose default action ends the program and that another program or the terminal
// sends to stop it.
constexpr std::array terminating{SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGALRM, SIGUSR1, SIGUSR2};

// Read by the handler, so plain storage set while the signals are blocked.
int guardedFolder = -1;
char guardedName[256];
std::array<struct sigaction, terminating.size()> previous{};
std::array<bool, terminating.size()> installed{};

void removeAndEnd(int signal) {
    const int saved = errno;
    if (guardedFolder >= 0) {
        ::unlinkat(guardedFolder, guardedName, 0);
        guardedFolder = -1;
    }
    errno = saved;
    // SA_RESETHAND has put the default action back; the signal, blocked while this runs,
    // arrives again as soon as it returns.
    ::raise(signal);
}

void blockTerminating(sigset_t& before) {
    sigset_t all;
    sigemptyset(&all);
    for (const int signal : terminating) {
        sigaddset(&all, signal);
    }
    pthread_sigmask(SIG_BLOCK, &all, &before);
}

} // namespace

TerminatingSignalsHeld::TerminatingSignalsHeld() {
    blockTerminating(before_);
}

TerminatingSignalsHeld::~TerminatingSignalsHeld() {
    pthread_sigmask(SIG_SETMASK, &before_, nullptr);
}

NameRemovedOnSignal::NameRemovedOnSignal(int folder, const std::string& name) {
    if (name.size() >= sizeof guardedName) {
        return;
    }
    sigset_t before;
    blockTerminating(before);
    std::memcpy(guardedName, name.c_str(), name.size() + 1);
    guardedFolder = folder;
    struct sigaction remove {};
    remove.sa_handler = removeAndEnd;
    remove.sa_flags = SA_RESETHAND;
    sigemptyset(&remove.sa_mask);
    for (std::size_t i = 0; i < terminating.size(); ++i) {
        installed[i] = false;
        if (sigaction(terminating[i], nullptr, &previous[i]) == 0 &&
            previous[i].sa_handler == SIG_DFL && (previous[i].sa_flags & SA_SIGINFO) == 0) {
            installed[i] = sigaction(terminating[i], &remove, nullptr) == 0;
        }
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

NameRemovedOnSignal::~NameRemovedOnSignal() {
    sigset_t before;
    blockTerminating(before);
    for (std::size_t i = 0; i < terminating.size(); ++i) {
        if (installed[i]) {
            sigaction(terminating[i], &previous[i], nullptr);
            installed[i] = false;
        }
    }
    guardedFolder = -1;
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

} // namespace Files
