// Start-up benchmark runner: starts the program's start-up probe and two yardsticks, the empty
// Qt window and a plain main window with a File menu, as child processes, in turn, and compares
// the medians of their time to the first painted frame and of their peak resident memory.
//   startup_bench [RUNS]        (default 15; the three probes are looked up beside this program)
#include "product_facts.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// The program may take no longer to show than the plain main window, nor more than a fifth
// longer than the empty window, which draws nothing; and hardly more memory than the plain one.
constexpr double timeAgainstPlain = 1.0;
constexpr double timeAgainstEmpty = 1.2;
constexpr double memoryAgainstPlain = 1.05;
constexpr int childTimeoutMs = 30000;

struct Sample {
    double startMs;
    long peakKiB;
};

long long monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Reads the child's one line (its first-frame time) with a bound on the wait.
std::optional<long long> readReport(int fd) {
    std::string text;
    const long long deadline = monotonicNs() + childTimeoutMs * 1000000LL;
    char buffer[64];
    while (text.find('\n') == std::string::npos) {
        const long long leftMs = (deadline - monotonicNs()) / 1000000LL;
        if (leftMs <= 0)
            return std::nullopt;
        pollfd pfd{fd, POLLIN, 0};
        const int ready = poll(&pfd, 1, static_cast<int>(leftMs));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return std::nullopt;
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got <= 0)
            return std::nullopt;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    return std::strtoll(text.c_str(), nullptr, 10);
}

std::optional<Sample> runOnce(const std::string& program) {
    int out[2];
    if (pipe(out) != 0)
        return std::nullopt;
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
    const std::optional<long long> frame = readReport(out[0]);
    close(out[0]);
    if (!frame)
        kill(pid, SIGKILL);

    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    if (!frame || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s did not show its window (status %d)\n", program.c_str(), status);
        return std::nullopt;
    }
    return Sample{static_cast<double>(*frame - started) / 1e6, usage.ru_maxrss};
}

template <typename T> T median(std::vector<T> values) {
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

struct Summary {
    double startMs;
    double peakMiB;
};

Summary summarise(const std::vector<Sample>& samples) {
    std::vector<double> starts;
    std::vector<long> peaks;
    for (const Sample& s : samples) {
        starts.push_back(s.startMs);
        peaks.push_back(s.peakKiB);
    }
    return {median(starts), static_cast<double>(median(peaks)) / 1024.0};
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 15;
    if (runs < 1) {
        std::fprintf(stderr, "usage: startup_bench [RUNS]\n");
        return 2;
    }
    const std::filesystem::path here =
        std::filesystem::read_symlink("/proc/self/exe").parent_path();
    struct Side {
        const char* title;
        std::string program;
        std::vector<Sample> samples;
    };
    std::vector<Side> sides{{"empty window", (here / "bench_bare_window").string(), {}},
                            {"plain program", (here / "bench_menu_window").string(), {}},
                            {Product::title, (here / "bench_taloren_start").string(), {}}};

    // One unmeasured start each, so all find the libraries and fonts in the page cache.
    for (const Side& side : sides)
        if (!runOnce(side.program))
            return 1;
    for (int i = 0; i < runs; ++i) {
        // Rotate the order so no side always runs on a cache another one just warmed.
        for (std::size_t k = 0; k < sides.size(); ++k) {
            Side& side = sides[(i + k) % sides.size()];
            const std::optional<Sample> sample = runOnce(side.program);
            if (!sample)
                return 1;
            side.samples.push_back(*sample);
        }
    }

    std::printf("runs: %d each, medians\n", runs);
    std::vector<Summary> summaries;
    for (const Side& side : sides) {
        summaries.push_back(summarise(side.samples));
        std::printf("%-16s start %7.1f ms, peak memory %6.1f MiB\n", side.title,
                    summaries.back().startMs, summaries.back().peakMiB);
    }
    const Summary& empty = summaries[0];
    const Summary& plain = summaries[1];
    const Summary& program = summaries[2];
    struct Ratio {
        const char* what;
        double value;
        double target;
    };
    const Ratio ratios[] = {
        {"start time against the plain program", program.startMs / plain.startMs, timeAgainstPlain},
        {"start time against the empty window", program.startMs / empty.startMs, timeAgainstEmpty},
        {"peak memory against the plain program", program.peakMiB / plain.peakMiB,
         memoryAgainstPlain},
    };
    std::printf("peak memory against the empty window: %.3f (no target)\n",
                program.peakMiB / empty.peakMiB);
    bool met = true;
    std::string missed;
    for (const Ratio& ratio : ratios) {
        const bool holds = ratio.value <= ratio.target;
        std::printf("%s: %.3f (target <= %.2f) %s\n", ratio.what, ratio.value, ratio.target,
                    holds ? "ok" : "MISSED");
        if (!holds)
            missed += std::string(missed.empty() ? "" : "; ") + ratio.what;
        met = met && holds;
    }
    if (met)
        std::printf("targets: all three hold\n");
    else
        std::printf("targets: missed (%s)\n", missed.c_str());
    return met ? 0 : 1;
}
