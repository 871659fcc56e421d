#pragma once
// Start-up benchmark children: reports, on standard output, the CLOCK_MONOTONIC time (ns) at
// which the first window has been exposed and painted, then ends the event loop. The runner
// took the same clock just before it started the process, so the difference is the start time.

class QApplication;

namespace Bench {

// Watches every window of the application; call before the first window is shown.
void reportFirstFrame(QApplication& app);

} // namespace Bench
