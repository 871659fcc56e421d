// Command-line answer benchmark: the time from starting `taloren --ph 6.5 --concentration 50
// --volume 100 --json` to its exit, beside the same for /bin/true (the cost of any process) and
// beside the window's start-up (the start-up probe's time to its first painted frame), as
// medians and ratios. The answer starts no GUI, so it should take a small part of the window's
// start; the target is under a fifth.
//   answer_bench [RUNS]    (default 25; the start-up probe is looked up beside this program)
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr double answerAgainstWindow = 0.2;
constexpr int childTimeoutMs = 30000;

long long monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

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

    const long long started = monotonicNs();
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
    const long long ended = monotonicNs();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed (status %d)\n", argv[0], status);
        return std::nullopt;
    }
    return static_cast<double>(ended - started) / 1e6;
}

// Milliseconds from the start of the start-up probe to its first painted frame, which it
// reports as a CLOCK_MONOTONIC time on stdout (bench/first_frame_probe.h).
std::optional<double> timeToFirstFrame(const std::string& program) {
    int out[2];
    if (pipe(out) != 0) {
        return std::nullopt;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    std::vector<char*> argv{const_cast<char*>(program.c_str()), nullptr};

    const long long started = monotonicNs();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        std::fprintf(stderr, "cannot start %s: %s\n", program.c_str(), std::strerror(spawned));
        return std::nullopt;
    }
    std::string text;
    const long long deadline = monotonicNs() + childTimeoutMs * 1000000LL;
    char buffer[64];
    bool reported = false;
    while (!reported) {
        const long long leftMs = (deadline - monotonicNs()) / 1000000LL;
        pollfd pfd{out[0], POLLIN, 0};
        const int ready = leftMs > 0 ? poll(&pfd, 1, static_cast<int>(leftMs)) : 0;
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        const ssize_t got = ready > 0 ? read(out[0], buffer, sizeof buffer) : 0;
        if (got <= 0) {
            break;
        }
        text.append(buffer, static_cast<std::size_t>(got));
        reported = text.find('\n') != std::string::npos;
    }
    close(out[0]);
    if (!reported) {
        kill(pid, SIGKILL);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!reported || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s did not show its window (status %d)\n", program.c_str(), status);
        return std::nullopt;
    }
    return static_cast<double>(std::strtoll(text.c_str(), nullptr, 10) - started) / 1e6;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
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
    if (!timeToExit(nothing) || !timeToExit(answer) || !timeToFirstFrame(probe)) {
        return 1;
    }
    std::vector<double> trueTimes;
    std::vector<double> answerTimes;
    std::vector<double> windowTimes;
    for (int i = 0; i < runs; ++i) {
        const std::optional<double> t = timeToExit(nothing);
        const std::optional<double> a = timeToExit(answer);
        const std::optional<double> w = timeToFirstFrame(probe);
        if (!t || !a || !w) {
            return 1;
        }
        trueTimes.push_back(*t);
        answerTimes.push_back(*a);
        windowTimes.push_back(*w);
    }
    const double t = median(trueTimes);
    const double a = median(answerTimes);
    const double w = median(windowTimes);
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
