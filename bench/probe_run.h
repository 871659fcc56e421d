#pragma once
// Start-up benchmark runners: a start-up probe (bench/first_frame_probe.h) run as a child
// process, timed from just before its start to the first painted frame it reports, with its
// peak resident memory; and the clock and the median the runners share.

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace Bench {

// CLOCK_MONOTONIC in nanoseconds, the clock the probes report in.
long long monotonicNs();

struct ProbeRun {
    double startMs; // from the start of the child to its first painted frame
    long peakKiB;   // the child's peak resident memory
};

// Nothing, with a line on stderr, when the probe could not start, reported no frame within 30
// seconds (it is then killed) or did not exit with status 0.
std::optional<ProbeRun> runToFirstFrame(const std::string& program);

template <typename T> T median(std::vector<T> values) {
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

} // namespace Bench
