// Print benchmark: the program's print (all copies of one Print click) beside `lp` sending the
// same PDF page, one job per copy, to the same queue of a private CUPS scheduler: a raw socket
// queue whose jobs a listener here takes in. For 1, 10 and 30 copies it reports the time per
// copy (the median of RUNS) and the scheduler's requests per copy, counted from its access log.
// Not a test; run it with bench/run-print (as root: the scheduler runs its backends as lp).
//   print_bench [RUNS]                (default 5)
//   print_bench --client COPIES       the program's side, in a child process so that CUPS_SERVER
//                                     is in place before Qt and libcups first read it
#include "core/buffer_search.h"
#include "printing/qt_printer.h"
#include "printing/recipe_page.h"
#include "tests/printing/job_listener.h"
#include "tests/printing/private_scheduler.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetrics>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <vector>

namespace {

constexpr double aimAgainstLp = 1.5;
const char* const queue = "bench";

class QuietFeedback final : public Printing::PrintFeedback {
public:
    void showMessage(const std::string& prompt) override { message = prompt; }
    void beep() override { message = "beep"; }
    void setBusyPointer(bool) override {}

    std::string message;
};

// The program's print as the Print button makes it, timed from the click to the last copy.
int runClient(int copies) {
    BufferData::loadBufferTable();
    BufferData::findSuitableBuffers(6.5);
    // A running program has its fonts loaded for its windows before anyone prints.
    QFontMetrics(QApplication::font()).horizontalAdvance(QStringLiteral("Recipe"));
    // What the Print dialog does when it shows: the list read, the printer made current.
    Printing::QtPrinterList printers;
    printers.readInstalled();
    printers.makeCurrent(0);

    // The parent counts the scheduler's requests from here on.
    std::printf("ready\n");
    std::fflush(stdout);
    char line[16];
    if (std::fgets(line, sizeof line, stdin) == nullptr) {
        return 1;
    }

    QuietFeedback feedback;
    QElapsedTimer timer;
    timer.start();
    Printing::printRecipe({6.5, 50.0, 100.0, 2}, static_cast<std::uint8_t>(copies),
                          printers.current(), feedback, {".", ","});
    const qint64 elapsed = timer.nsecsElapsed();
    if (!feedback.message.empty()) {
        std::fprintf(stderr, "print_bench: %s\n", feedback.message.c_str());
        return 1;
    }
    std::printf("%lld\n", static_cast<long long>(elapsed));
    return 0;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

struct Sample {
    double msPerCopy = 0.0;
    double requestsPerCopy = 0.0;
};

class Bench {
public:
    QString start();
    bool firstPage();
    std::optional<Sample> program(int copies);
    std::optional<Sample> lp(int copies);

private:
    // The jobs sent so far all taken in, so that no run pays for the one before.
    bool drain();

    PrivateScheduler scheduler_;
    QTemporaryDir jobs_;
    std::unique_ptr<JobListener> listener_;
    QString page_;
    QString lpTool_;
    int sent_ = 0;
};

QString Bench::start() {
    if (QString failure = scheduler_.start(); !failure.isEmpty()) {
        return failure;
    }
    listener_ = std::make_unique<JobListener>(jobs_.filePath("jobs"));
    if (!scheduler_.addQueue(queue, listener_->port()) || !scheduler_.makeDefault(queue)) {
        return "lpadmin failed: " + scheduler_.log();
    }
    lpTool_ = QStandardPaths::findExecutable("lp");
    if (lpTool_.isEmpty()) {
        return "no lp";
    }
    qputenv("CUPS_SERVER", QFile::encodeName(scheduler_.socketPath()));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return {};
}

bool Bench::drain() {
    return listener_->waitForJobs(sent_, 60000);
}

std::optional<Sample> Bench::program(int copies) {
    if (!drain()) {
        return std::nullopt;
    }
    QProcess client;
    client.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    client.start(QCoreApplication::applicationFilePath(), {"--client", QString::number(copies)});
    if (!client.waitForReadyRead(60000) || client.readLine() != "ready\n") {
        return std::nullopt;
    }
    // Only the print's own requests: not those of the program's start or the Print dialog's.
    const int before = scheduler_.requestCount();
    client.write("go\n");
    if (!client.waitForFinished(120000) || client.exitCode() != 0) {
        return std::nullopt;
    }
    sent_ += copies;
    const double ns = client.readAllStandardOutput().trimmed().toDouble();
    return Sample{ns / 1e6 / copies, double(scheduler_.requestCount() - before) / copies};
}

bool Bench::firstPage() {
    if (!program(1) || !drain()) {
        return false;
    }
    page_ = listener_->jobs().constFirst();
    return true;
}

std::optional<Sample> Bench::lp(int copies) {
    if (!drain()) {
        return std::nullopt;
    }
    const int before = scheduler_.requestCount();
    QElapsedTimer timer;
    timer.start();
    for (int copy = 0; copy < copies; ++copy) {
        QProcess process;
        process.start(lpTool_, {"-h", scheduler_.socketPath(), "-d", queue, "-t",
                                "MES buffer recipe", page_});
        if (!process.waitForFinished(30000) || process.exitCode() != 0) {
            return std::nullopt;
        }
    }
    const qint64 elapsed = timer.nsecsElapsed();
    sent_ += copies;
    return Sample{double(elapsed) / 1e6 / copies,
                  double(scheduler_.requestCount() - before) / copies};
}

int runBench(int runs) {
    if (geteuid() != 0) {
        std::fprintf(stderr, "print_bench: runs as root (the scheduler's backends run as lp)\n");
        return 2;
    }
    Bench bench;
    if (const QString failure = bench.start(); !failure.isEmpty()) {
        std::fprintf(stderr, "print_bench: %s\n", qPrintable(failure));
        return 2;
    }
    if (!bench.firstPage()) {
        std::fprintf(stderr, "print_bench: the first print failed\n");
        return 2;
    }
    std::printf("%6s  %14s  %10s  %6s  %18s  %14s\n", "copies", "program ms/copy", "lp ms/copy",
                "ratio", "program requests/copy", "lp requests/copy");
    std::vector<double> ratios;
    bool requestsWithin = true;
    for (const int copies : {1, 10, 30}) {
        std::vector<double> programMs, lpMs, programRequests, lpRequests;
        // Taken in turns, so that a slow spell of the machine falls on both.
        for (int run = 0; run < runs; ++run) {
            const auto ours = bench.program(copies);
            const auto floor = bench.lp(copies);
            if (!ours || !floor) {
                std::fprintf(stderr, "print_bench: a run of %d copies failed\n", copies);
                return 2;
            }
            programMs.push_back(ours->msPerCopy);
            lpMs.push_back(floor->msPerCopy);
            programRequests.push_back(ours->requestsPerCopy);
            lpRequests.push_back(floor->requestsPerCopy);
        }
        const double ratio = median(programMs) / median(lpMs);
        ratios.push_back(ratio);
        requestsWithin = requestsWithin && median(programRequests) <= median(lpRequests);
        std::printf("%6d  %15.2f  %10.2f  %6.2f  %21.2f  %16.2f\n", copies, median(programMs),
                    median(lpMs), ratio, median(programRequests), median(lpRequests));
    }
    const double medianRatio = median(ratios);
    std::printf("median ratio over 1, 10 and 30 copies: %.2f (aim: at most %.1f); requests per "
                "copy %s lp's\n",
                medianRatio, aimAgainstLp, requestsWithin ? "within" : "above");
    return medianRatio <= aimAgainstLp && requestsWithin ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    if (argc > 2 && QByteArray(argv[1]) == "--client") {
        return runClient(std::atoi(argv[2]));
    }
    return runBench(argc > 1 ? std::max(1, std::atoi(argv[1])) : 5);
}
