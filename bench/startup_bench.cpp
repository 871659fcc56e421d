// Start-up benchmark runner: starts the program's start-up probe and two yardsticks, the empty
// Qt window and a plain main window with a File menu, as child processes, in turn, and compares
// the medians of their time to the first painted frame and of their peak resident memory.
//   startup_bench [RUNS]        (default 15; the three probes are looked up beside this program)
#include "bench/probe_run.h"
#include "product_facts.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

// The program may take no longer to show than the plain main window, nor more than a fifth
// longer than the empty window, which draws nothing; and hardly more memory than the plain one.
constexpr double timeAgainstPlain = 1.0;
constexpr double timeAgainstEmpty = 1.2;
constexpr double memoryAgainstPlain = 1.05;

using Bench::median;
using Bench::ProbeRun;

struct Summary {
    double startMs;
    double peakMiB;
};

Summary summarise(const std::vector<ProbeRun>& samples) {
    std::vector<double> starts;
    std::vector<long> peaks;
    for (const ProbeRun& s : samples) {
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
        std::vector<ProbeRun> samples;
    };
    std::vector<Side> sides{{"empty window", (here / "bench_bare_window").string(), {}},
                            {"plain program", (here / "bench_menu_window").string(), {}},
                            {Product::title, (here / "bench_taloren_start").string(), {}}};

    // One unmeasured start each, so all find the libraries and fonts in the page cache.
    for (const Side& side : sides)
        if (!Bench::runToFirstFrame(side.program))
            return 1;
    for (int i = 0; i < runs; ++i) {
        // Rotate the order so no side always runs on a cache another one just warmed.
        for (std::size_t k = 0; k < sides.size(); ++k) {
            Side& side = sides[(i + k) % sides.size()];
            const std::optional<ProbeRun> sample = Bench::runToFirstFrame(side.program);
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
