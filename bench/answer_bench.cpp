// Command-line answer benchmark: the time from starting `taloren --ph 6.5 --concentration 50
// --volume 100 --json` to its exit, beside the same for /bin/true (the cost of any process) and
// beside the window's start-up (the start-up probe's time to its first painted frame), as
// medians and ratios. The answer starts no GUI, so it should take a small part of the window's
// start; the target is under a fifth.
//   answer_bench [RUNS]    (default 25; the start-up probe is looked up beside this program)
#include "bench/probe_run.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <spawn.h>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr double answerAgainstWindow = 0.2;

// The environment without a display: the answer needs none.
std::vector<char*> environmentWithoutDisplay() {
    std::vector<char*> kept;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view assignment(*entry);
        if (!assignment.starts_with("DISPLAY=") && !assignment.starts_with("WAYLAND_DISPLAY=")) {
            kept.push_back(*entry);
        }
    }
    kept.push_back(nullptr);
    return kept;
}

// Milliseconds from the start of the program to its exit, its output thrown away; nothing when
// it did not exit with status 0.
std::optional<double> timeToExit(const std::vector<std::string>& command) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const std::string& word : command) {
        argv.push_back(const_cast<char*>(word.c_str()));
    }
    argv.push_back(nullptr);
    std::vector<char*> environment = environmentWithoutDisplay();

    const long long started = Bench::monotonicNs();
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environment.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        std::fprintf(stderr, "cannot start %s: %s\n", argv[0], std::strerror(spawned));
        return std::nullopt;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    const long long ended = Bench::monotonicNs();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed (status %d)\n", argv[0], status);
        return std::nullopt;
    }
    return static_cast<double>(ended - started) / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 25;
    if (runs < 1) {
        std::fprintf(stderr, "usage: answer_bench [RUNS]\n");
        return 2;
    }
    const std::filesystem::path here =
        std::filesystem::read_symlink("/proc/self/exe").parent_path();
    const std::string program = TALOREN_PROGRAM;
    const std::string probe = (here / "bench_taloren_start").string();
    const std::vector<std::string> answer{program, "--ph",     "6.5", "--concentration",
                                          "50",    "--volume", "100", "--json"};
    const std::vector<std::string> nothing{"/bin/true"};

    // One unmeasured run each, so all find their libraries in the page cache.
    if (!timeToExit(nothing) || !timeToExit(answer) || !Bench::runToFirstFrame(probe)) {
        return 1;
    }
    std::vector<double> trueTimes;
    std::vector<double> answerTimes;
    std::vector<double> windowTimes;
    for (int i = 0; i < runs; ++i) {
        const std::optional<double> t = timeToExit(nothing);
        const std::optional<double> a = timeToExit(answer);
        const std::optional<Bench::ProbeRun> w = Bench::runToFirstFrame(probe);
        if (!t || !a || !w) {
            return 1;
        }
        trueTimes.push_back(*t);
        answerTimes.push_back(*a);
        windowTimes.push_back(w->startMs);
    }
    const double t = Bench::median(trueTimes);
    const double a = Bench::median(answerTimes);
    const double w = Bench::median(windowTimes);
    std::printf("runs: %d each, medians\n", runs);
    std::printf("/bin/true          start to exit        %7.2f ms\n", t);
    std::printf("--ph ... --json    start to exit        %7.2f ms\n", a);
    std::printf("window             start to first frame %7.2f ms\n", w);
    std::printf("answer against /bin/true: %.2f (no target)\n", a / t);
    const bool holds = a / w < answerAgainstWindow;
    std::printf("answer against the window's start-up: %.3f (target < %.2f) %s\n", a / w,
                answerAgainstWindow, holds ? "ok" : "MISSED");
    return holds ? 0 : 1;
}
