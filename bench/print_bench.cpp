// Print benchmark: the program's print (all copies of one Print click) beside `lp` sending the
// same PDF page, one job per copy, to the same queue of a private CUPS scheduler: a raw socket
// queue whose jobs a listener here takes in. It reports the time per copy (the median of RUNS)
// and the scheduler's requests per copy, counted from its access log: first for the first print
// of a fresh session, through the main window and its Print dialog from File > Print to the
// click on Print, then for 1, 10 and 30 copies printed as the Print button does.
// Not a test; run it with bench/run-print (as root: the scheduler runs its backends as lp).
//   print_bench [RUNS]                (default 5)
//   print_bench --client COPIES       the program's side, in a child process so that CUPS_SERVER
//                                     is in place before Qt and libcups first read it
//   print_bench --first-print         a fresh session's first print, in a child process too
#include "core/buffer_search.h"
#include "printing/qt_printer.h"
#include "printing/recipe_page.h"
#include "tests/printing/job_listener.h"
#include "tests/printing/private_scheduler.h"
#include "ui/desktop/application_setup.h"
#include "ui/desktop/desktop.h"
#include "ui/windows/frm_main.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetrics>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <vector>

namespace {

constexpr double aimAgainstLp = 1.5;
const char* const queue = "bench";

// The desktop without its message box: what it would have said is kept.
class QuietDesktop final : public Gui::Desktop {
public:
    void showMessage(const std::string& prompt) override { message = prompt; }
    void beep() override { message = "beep"; }
    void setBusyPointer(bool) override {}
    NumberText::NumberFormat numberFormat() const override { return {".", ","}; }
    void endProgram() override {}

    std::string message;
};

// Tells the parent that the print is next and waits for its word; false when none came.
bool readyForThePrint() {
    std::printf("ready\n");
    std::fflush(stdout);
    char line[16];
    return std::fgets(line, sizeof line, stdin) != nullptr;
}

int reportPrint(const QuietDesktop& desktop, qint64 elapsed) {
    if (!desktop.message.empty()) {
        std::fprintf(stderr, "print_bench: %s\n", desktop.message.c_str());
        return 1;
    }
    std::printf("%lld\n", static_cast<long long>(elapsed));
    return 0;
}

// The program's print as the Print button makes it, timed from the click to the last copy.
int runClient(int copies) {
    BufferData::loadBufferTable();
    BufferData::findSuitableBuffers(6.5);
    // A running program has its fonts loaded for its windows before anyone prints.
    QFontMetrics(QApplication::font()).horizontalAdvance(QStringLiteral("Recipe"));
    // What the Print dialog does while it shows: the list read, the printer made current and
    // made ready, and the page drawn ahead on it.
    const Printing::RecipeRequest worked{6.5, 50.0, 100.0, 2};
    const NumberText::NumberFormat marks{".", ","};
    Printing::QtPrinterList printers;
    printers.readInstalled();
    printers.makeCurrent(0);
    printers.prepareCurrent();
    Printing::drawRecipeAhead(worked, printers.current(), marks);

    // The parent counts the scheduler's requests from here on.
    if (!readyForThePrint()) {
        return 1;
    }
    QuietDesktop desktop;
    QElapsedTimer timer;
    timer.start();
    Printing::printRecipe(worked, static_cast<std::uint8_t>(copies), printers.current(), desktop,
                          marks);
    return reportPrint(desktop, timer.nsecsElapsed());
}

// A fresh session's first print as the user makes it: the values typed, MES chosen, File > Print,
// a moment to read the dialog, then Print; timed from the click until it has been handled.
int runFirstPrint() {
    Gui::setUpApplication();
    QuietDesktop desktop;
    Gui::FrmMain window(desktop);
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window)) {
        return 1;
    }
    for (const auto& [name, text] :
         {std::pair{"txtPH", "6.5"}, std::pair{"txtConc", "50"}, std::pair{"txtVolume", "100"}}) {
        auto* field = window.findChild<QLineEdit*>(name);
        field->setFocus();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Tab);
    }
    window.findChild<QListWidget*>("lstBuffers")->setCurrentRow(2); // MES
    window.findChild<QAction*>("filePrint")->trigger();
    QTest::qWait(300); // the user reads the dialog
    QPushButton* print = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->isVisible() && top->objectName() == "frmPrint") {
            print = top->findChild<QPushButton*>("cmdPrint");
        }
    }
    if (print == nullptr || !readyForThePrint()) {
        return 1;
    }
    QElapsedTimer timer;
    timer.start();
    QTest::mouseClick(print, Qt::LeftButton);
    return reportPrint(desktop, timer.nsecsElapsed());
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
    // copies printed as the Print button does, in a child started with the arguments.
    std::optional<Sample> program(int copies);
    std::optional<Sample> firstPrint();
    std::optional<Sample> lp(int copies);

private:
    // The jobs sent so far all taken in, so that no run pays for the one before.
    bool drain();
    std::optional<Sample> client(const QStringList& arguments, int copies);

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
    return client({"--client", QString::number(copies)}, copies);
}

std::optional<Sample> Bench::firstPrint() {
    return client({"--first-print"}, 1);
}

std::optional<Sample> Bench::client(const QStringList& arguments, int copies) {
    if (!drain()) {
        return std::nullopt;
    }
    QProcess client;
    client.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    client.start(QCoreApplication::applicationFilePath(), arguments);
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
    std::printf("%12s  %15s  %10s  %6s  %21s  %16s\n", "copies", "program ms/copy", "lp ms/copy",
                "ratio", "program requests/copy", "lp requests/copy");
    // Taken in turns, so that a slow spell of the machine falls on both.
    const auto row = [&](const char* label, const auto& ours, int copies) -> std::optional<double> {
        std::vector<double> programMs, lpMs, programRequests, lpRequests;
        for (int run = 0; run < runs; ++run) {
            const auto sample = ours();
            const auto floor = bench.lp(copies);
            if (!sample || !floor) {
                std::fprintf(stderr, "print_bench: a run of %s failed\n", label);
                return std::nullopt;
            }
            programMs.push_back(sample->msPerCopy);
            lpMs.push_back(floor->msPerCopy);
            programRequests.push_back(sample->requestsPerCopy);
            lpRequests.push_back(floor->requestsPerCopy);
        }
        const double ratio = median(programMs) / median(lpMs);
        const bool within = median(programRequests) <= median(lpRequests);
        std::printf("%12s  %15.2f  %10.2f  %6.2f  %21.2f  %16.2f\n", label, median(programMs),
                    median(lpMs), ratio, median(programRequests), median(lpRequests));
        return within ? ratio : -ratio; // negative: more requests than lp
    };
    const auto first = row(
        "first print", [&] { return bench.firstPrint(); }, 1);
    if (!first) {
        return 2;
    }
    std::vector<double> ratios;
    bool requestsWithin = *first > 0;
    for (const auto& [label, copies] : {std::pair{"1", 1}, std::pair{"10", 10}, {"30", 30}}) {
        const auto ratio = row(
            label, [&, copies = copies] { return bench.program(copies); }, copies);
        if (!ratio) {
            return 2;
        }
        ratios.push_back(std::abs(*ratio));
        requestsWithin = requestsWithin && *ratio > 0;
    }
    const double firstRatio = std::abs(*first);
    const double medianRatio = median(ratios);
    std::printf("first print of a session: %.2f of lp's time (aim: at most 1.0); median ratio over "
                "1, 10 and 30 copies: %.2f (aim: at most %.1f); requests per copy %s lp's\n",
                firstRatio, medianRatio, aimAgainstLp, requestsWithin ? "within" : "above");
    return firstRatio <= 1.0 && medianRatio <= aimAgainstLp && requestsWithin ? 0 : 1;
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
    if (argc > 1 && QByteArray(argv[1]) == "--first-print") {
        return runFirstPrint();
    }
    return runBench(argc > 1 ? std::max(1, std::atoi(argv[1])) : 5);
}
