// End to end: the Print dialog and the recipe page on real CUPS queues of a private scheduler,
// whose socket devices deliver each job to a listener here; pdftotext reads what arrived.

#include "tests/printing/cups_client.h"
#include "tests/printing/job_listener.h"
#include "tests/printing/private_scheduler.h"
#include "tests/support/pdf_text.h"
#include "tests/support/program_run.h"

#include <QApplication>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>
#include <functional>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>

using TestSupport::pdfTextLines;

namespace {

const QString footer = "Taloren Morvane - (C) 2026 Taloren Morvane contributors";

// What the child reported: its log lines (before the report) and the report's fields.
struct ClientRun {
    QStringList log;
    QString entries;
    int selected = -2;
    QString current;
    bool visible = true;
    QString output; // everything, for failure messages
};

ClientRun parse(const QString& output) {
    ClientRun run;
    run.output = output;
    bool reported = false;
    for (const QString& line : output.split('\n', Qt::SkipEmptyParts)) {
        if (line.startsWith("log: ") && !reported) {
            run.log << line.mid(5);
        } else if (line.startsWith("entries: ")) {
            run.entries = line.mid(9);
            reported = true;
        } else if (line.startsWith("selected: ")) {
            run.selected = line.mid(10).toInt();
        } else if (line.startsWith("current: ")) {
            run.current = line.mid(9);
        } else if (line.startsWith("visible: ")) {
            run.visible = line.mid(9) == "1";
        }
    }
    return run;
}

QString runTool(const QString& name, const QStringList& arguments) {
    QProcess process;
    process.start(QStandardPaths::findExecutable(name), arguments);
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished(5000);
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The left edge, in points, of each printed line, keyed by the line's first word.
QMap<QString, double> lineStarts(const QString& pdf) {
    const QString html = runTool("pdftotext", {"-bbox", pdf, "-"});
    static const QRegularExpression word(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)"[^>]*>([^<]*)</word>)re");
    QMap<double, QPair<double, QString>> lines; // by top: left edge and first word
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto match = it.next();
        const double top = std::round(match.captured(2).toDouble());
        if (!lines.contains(top)) {
            lines.insert(top, {match.captured(1).toDouble(), match.captured(3)});
        }
    }
    QMap<QString, double> starts;
    for (const auto& line : lines) {
        starts.insert(line.second, line.first);
    }
    return starts;
}

} // namespace

class TestCupsPrinting : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void dialogListsTheQueuesWithTheDefaultSelected();
    void eachCopyArrivesAsAJobOfItsOwn();
    void eachCopyArrivesAsAJobOfItsOwn_data();
    void printIsWhatWasChosenLast();
    void printIsWhatWasChosenLast_data();
    void pageDrawnAheadAsksNoMoreThanLp();
    void commandLinePdfReadsAsThePrintedJob();
    void eachJobIsNamedAfterItsTitleLine();
    void jobTheQueueCannotTakeIsReported();
    void jobTheQueueCannotTakeIsReported_data();
    void schedulerGoneBeforePrintIsReported();
    void faultDuringThePrintStopsIt();
    void faultDuringThePrintStopsIt_data();
    void schedulerWithoutQueuesMeansNoPrinter();
    void noSchedulerMeansNoPrinter();

private:
    // A scheduler with the queues alpha and beta, each with its own listener.
    QString startWithQueues(const QString& defaultQueue);
    // onReady runs when the child says "ready"; the child then goes on.
    ClientRun runClient(const QString& cupsServer, const QStringList& arguments,
                        const std::function<void()>& onReady = {});
    // The child's temporary folder, and its process while it runs.
    QString childTemp() const { return jobsDir->filePath("tmp"); }

    std::unique_ptr<PrivateScheduler> scheduler;
    std::unique_ptr<QTemporaryDir> jobsDir;
    std::unique_ptr<JobListener> alpha;
    std::unique_ptr<JobListener> beta;
    qint64 clientPid = 0;
};

void TestCupsPrinting::initTestCase() {
    if (geteuid() != 0) {
        QSKIP("a private CUPS scheduler runs its backends as lp, which needs root");
    }
    for (const char* name : {"cupsd", "lpadmin", "lpstat", "cupsreject", "cupsdisable"}) {
        QVERIFY2(!QStandardPaths::findExecutable(name, {"/usr/sbin", "/usr/bin"}).isEmpty(), name);
    }
    for (const char* name : {"pdftotext", "pdfinfo", "pdffonts"}) {
        QVERIFY2(!QStandardPaths::findExecutable(name).isEmpty(), name);
    }
    QVERIFY2(QFile::exists("/usr/lib/cups/backend/socket"), "CUPS's socket backend (cups)");
}

void TestCupsPrinting::init() {
    jobsDir = std::make_unique<QTemporaryDir>();
    QVERIFY(jobsDir->isValid());
}

void TestCupsPrinting::cleanup() {
    alpha.reset();
    beta.reset();
    scheduler.reset(); // ends cupsd and removes its folder
    jobsDir.reset();
}

QString TestCupsPrinting::startWithQueues(const QString& defaultQueue) {
    scheduler = std::make_unique<PrivateScheduler>();
    if (QString failure = scheduler->start(); !failure.isEmpty()) {
        return failure;
    }
    alpha = std::make_unique<JobListener>(jobsDir->filePath("alpha"));
    beta = std::make_unique<JobListener>(jobsDir->filePath("beta"));
    if (!scheduler->addQueue("alpha", alpha->port()) ||
        !scheduler->addQueue("beta", beta->port()) || !scheduler->makeDefault(defaultQueue)) {
        return "lpadmin failed: " + scheduler->log();
    }
    return {};
}

ClientRun TestCupsPrinting::runClient(const QString& cupsServer, const QStringList& arguments,
                                      const std::function<void()>& onReady) {
    QProcess client;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("CUPS_SERVER", cupsServer);
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    QDir().mkpath(childTemp());
    environment.insert("TMPDIR", childTemp());
    client.setProcessEnvironment(environment);
    client.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    client.start(QCoreApplication::applicationFilePath(), QStringList{"--client"} + arguments);
    client.waitForStarted();
    clientPid = client.processId();
    // The listeners serve the jobs while the child prints, so wait with the event loop running.
    QByteArray output;
    bool readyHandled = false;
    const QDeadlineTimer deadline(60000);
    while (client.state() != QProcess::NotRunning && !deadline.hasExpired()) {
        QTest::qWait(20);
        output += client.readAllStandardOutput();
        if (!readyHandled && output.contains("ready\n")) {
            readyHandled = true;
            if (onReady) {
                onReady();
            }
            client.write("go\n");
        }
    }
    if (client.state() != QProcess::NotRunning) {
        client.kill();
        client.waitForFinished(5000);
        return parse("(timed out) " + QString::fromUtf8(output + client.readAllStandardOutput()));
    }
    return parse(QString::fromUtf8(output + client.readAllStandardOutput()));
}

void TestCupsPrinting::dialogListsTheQueuesWithTheDefaultSelected() {
    const QString failure = startWithQueues("beta");
    QVERIFY2(failure.isEmpty(), qPrintable(failure));

    const ClientRun run = runClient(scheduler->socketPath(), {"list"});
    QCOMPARE(run.entries, QString("alpha|beta"));
    QCOMPARE(run.selected, 1);
    QCOMPARE(run.current, QString("beta"));
    QVERIFY2(run.visible, qPrintable(run.output));
    QCOMPARE(run.log, QStringList{"main disabled"});
}

void TestCupsPrinting::eachCopyArrivesAsAJobOfItsOwn_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("Print at once: the page drawn at the click") << QStringList{};
    // The first copy goes as drawn ahead, the second is drawn at the click: both alike, and
    // measured in the printer's font as the print found it.
    QTest::newRow("Print after a while: the first page drawn ahead") << QStringList{"idle"};
}

void TestCupsPrinting::eachCopyArrivesAsAJobOfItsOwn() {
    QFETCH(QStringList, steps);
    const QString failure = startWithQueues("alpha");
    QVERIFY2(failure.isEmpty(), qPrintable(failure));

    const ClientRun run =
        runClient(scheduler->socketPath(), QStringList{"print", "1", "2"} + steps);
    QCOMPARE(run.log, (QStringList{"main disabled", "print 2", "busy", "normal", "main enabled"}));
    QVERIFY(!run.visible);
    QVERIFY2(beta->waitForJobs(2, 30000), qPrintable(scheduler->log()));
    QTest::qWait(500);
    QCOMPARE(beta->jobs().size(), 2);
    QVERIFY(alpha->jobs().isEmpty());

    const QStringList expected{"MES buffer recipe",
                               "To obtain 100 ml of 50 mM MES buffer (pKa 6.21)",
                               "Dissolve 0.9760 g free acid in about 80 ml of pure water",
                               "Titrate with 1 M NaOH to pH 6.5 at 25\u00B0C",
                               "Make up volume to 100 ml",
                               "ATTENTION",
                               "Be aware that the pH will change with temparature,",
                               "buffer additives,...",
                               footer};
    for (const QString& job : beta->jobs()) {
        QVERIFY2(runTool("pdfinfo", {job}).contains(QRegularExpression("Pages:\\s+1\\n")),
                 qPrintable(job));
        QCOMPARE(pdfTextLines(job), expected);
        // Arial, asked for by name, comes as its metric twin, in regular and bold.
        const QString fonts = runTool("pdffonts", {job});
        QVERIFY2(fonts.contains("LiberationSans-Bold") && fonts.contains("LiberationSans "),
                 qPrintable(fonts));

        const auto starts = lineStarts(job);
        const double left = starts.value("To");
        const double indent = starts.value("Titrate");
        // Five spaces of Arial 10 (569/2048 em each), the printer's font before the page set
        // its own; "To" and "Titrate" begin with the same glyph, so the bearing cancels out.
        QVERIFY2(std::abs(indent - left - 5 * 569.0 / 2048 * 10) < 0.3,
                 qPrintable(QString("left %1, indent %2").arg(left).arg(indent)));
        for (const char* first : {"MES", "ATTENTION", "Be", "buffer", "Taloren"}) {
            QVERIFY2(std::abs(starts.value(first, -100) - left) < 1.0, first);
        }
        for (const char* first : {"Dissolve", "Make"}) {
            QVERIFY2(std::abs(starts.value(first, -100) - indent) < 1.0, first);
        }
    }
}

// What was made ready ahead never stands in for what was chosen last: a page drawn ahead for
// one printer never goes to another, and one drawn for other values is not sent (the printer
// cannot know that the values changed; the page laid out at the click shows it).
void TestCupsPrinting::printIsWhatWasChosenLast_data() {
    QTest::addColumn<QString>("defaultQueue");
    QTest::addColumn<QStringList>("steps"); // after choosing the first entry, alpha
    QTest::addColumn<QString>("printedOn");
    QTest::addColumn<int>("volume");
    QTest::newRow("alpha drawn ahead, then beta chosen and Print at once")
        << "alpha" << QStringList{"idle", "choose", "1"} << "beta" << 100;
    QTest::newRow("alpha drawn ahead, then beta and alpha again")
        << "beta" << QStringList{"idle", "choose", "1", "idle", "choose", "0"} << "alpha" << 100;
    QTest::newRow("alpha drawn ahead, beta chosen and drawn ahead")
        << "alpha" << QStringList{"idle", "choose", "1", "idle"} << "beta" << 100;
    QTest::newRow("drawn ahead for 100 ml, then 200 ml")
        << "alpha" << QStringList{"idle", "volume", "200"} << "alpha" << 200;
    QTest::newRow("drawn ahead for 100 ml, then chosen again and drawn ahead for 200 ml")
        << "alpha" << QStringList{"idle", "volume", "200", "choose", "0", "idle"} << "alpha" << 200;
}

void TestCupsPrinting::printIsWhatWasChosenLast() {
    QFETCH(QString, defaultQueue);
    QFETCH(QStringList, steps);
    QFETCH(QString, printedOn);
    QFETCH(int, volume);
    const QString failure = startWithQueues(defaultQueue);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));

    const ClientRun run =
        runClient(scheduler->socketPath(), QStringList{"print", "0", "1"} + steps);
    QCOMPARE(run.log, (QStringList{"main disabled", "print 1", "busy", "normal", "main enabled"}));
    QCOMPARE(run.current, printedOn);
    JobListener& chosen = printedOn == "alpha" ? *alpha : *beta;
    JobListener& other = printedOn == "alpha" ? *beta : *alpha;
    QVERIFY2(chosen.waitForJobs(1, 30000), qPrintable(scheduler->log()));
    QTest::qWait(500);
    QCOMPARE(chosen.jobs().size(), 1);
    QVERIFY(other.jobs().isEmpty());
    const QStringList lines = pdfTextLines(chosen.jobs().constFirst());
    QCOMPARE(lines.value(0), QString("MES buffer recipe"));
    QCOMPARE(lines.value(1), QString("To obtain %1 ml of 50 mM MES buffer (pKa 6.21)").arg(volume));
    QCOMPARE(lines.value(4), QString("Make up volume to %1 ml").arg(volume));
}

// With the page drawn ahead while the dialog showed, Print asks the scheduler no more than lp
// does to send the same page to the same queue.
void TestCupsPrinting::pageDrawnAheadAsksNoMoreThanLp() {
    const QString failure = startWithQueues("alpha");
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    const QString lp = QStandardPaths::findExecutable("lp");
    QVERIFY2(!lp.isEmpty(), "lp (cups-client)");

    // The scheduler writes a request to its access log once it has answered it.
    const auto requestsUntilJob = [this](int jobs, int before) {
        if (!beta->waitForJobs(jobs, 30000)) {
            return -1;
        }
        QTest::qWait(300);
        return scheduler->requestCount() - before;
    };
    int before = 0;
    const ClientRun run =
        runClient(scheduler->socketPath(), {"print", "1", "1", "idle", "wait-for-parent"},
                  [&] { before = scheduler->requestCount(); });
    QCOMPARE(run.log, (QStringList{"main disabled", "print 1", "busy", "normal", "main enabled"}));
    const int ours = requestsUntilJob(1, before);
    QVERIFY2(ours > 0, qPrintable(scheduler->log())); // at least the job itself was counted

    before = scheduler->requestCount();
    QProcess send;
    send.start(lp, {"-h", scheduler->socketPath(), "-d", "beta", "-t", "MES buffer recipe",
                    beta->jobs().constFirst()});
    QVERIFY(send.waitForFinished(30000));
    QCOMPARE(send.exitCode(), 0);
    const int lps = requestsUntilJob(2, before);
    QVERIFY2(lps > 0, qPrintable(scheduler->log()));
    QVERIFY2(ours <= lps, qPrintable(QString("Print asked %1 times, lp %2").arg(ours).arg(lps)));
}

// taloren --pdf writes the page a print sends: the same lines, and the same places on the line.
void TestCupsPrinting::commandLinePdfReadsAsThePrintedJob() {
    const QString failure = startWithQueues("alpha");
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    const ClientRun run = runClient(scheduler->socketPath(), {"print", "1", "1"});
    QVERIFY2(beta->waitForJobs(1, 30000), qPrintable(scheduler->log() + run.output));
    const QString job = beta->jobs().value(0);

    // The client prints the worked recipe in "." marks: MES at pH 6.5, 50 mM, 100 ml.
    const QString pdf = jobsDir->filePath("from-the-command-line.pdf");
    const TestSupport::ProgramRun program = TestSupport::runProgram(
        {"--ph", "6.5", "--concentration", "50", "--volume", "100", "--entry", "3", "--pdf", pdf});
    QVERIFY(program.finished);
    QCOMPARE(program.exitCode, 0);

    const QStringList printed = pdfTextLines(job);
    QCOMPARE(printed.size(), 9);
    QCOMPARE(pdfTextLines(pdf), printed);
    // Both name the program and its version as their Creator.
    const QString version = QString::fromUtf8(TestSupport::runProgram({"--version"}).out).trimmed();
    const QRegularExpression creator("^Creator:\\s+" + QRegularExpression::escape(version) + "$",
                                     QRegularExpression::MultilineOption);
    QVERIFY2(runTool("pdfinfo", {job}).contains(creator), qPrintable(runTool("pdfinfo", {job})));
    QVERIFY2(runTool("pdfinfo", {pdf}).contains(creator), qPrintable(runTool("pdfinfo", {pdf})));
    // The page may sit elsewhere on the sheet; each line starts as far from line 8 as printed.
    const auto printedStarts = lineStarts(job);
    const auto writtenStarts = lineStarts(pdf);
    QCOMPARE(writtenStarts.keys(), printedStarts.keys());
    for (const QString& first : printedStarts.keys()) {
        const double printedOffset = printedStarts.value(first) - printedStarts.value("To");
        const double writtenOffset = writtenStarts.value(first) - writtenStarts.value("To");
        QVERIFY2(std::abs(printedOffset - writtenOffset) < 0.3,
                 qPrintable(QString("%1: printed %2, written %3")
                                .arg(first)
                                .arg(printedOffset)
                                .arg(writtenOffset)));
    }
}

void TestCupsPrinting::eachJobIsNamedAfterItsTitleLine() {
    const QString failure = startWithQueues("alpha");
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QVERIFY(scheduler->holdEveryJob("beta"));

    const ClientRun run = runClient(scheduler->socketPath(), {"print", "1", "2"});
    QCOMPARE(run.log, (QStringList{"main disabled", "print 2", "busy", "normal", "main enabled"}));
    QCOMPARE(scheduler->jobNames("beta"), (QStringList{"MES buffer recipe", "MES buffer recipe"}));
}

void TestCupsPrinting::jobTheQueueCannotTakeIsReported_data() {
    QTest::addColumn<QStringList>("tool");
    QTest::addColumn<QString>("reason");
    QTest::newRow("queue deleted after the list was filled")
        << QStringList{"lpadmin", "-x", "beta"} << "the printer is no longer installed";
    QTest::newRow("queue refusing jobs")
        << QStringList{"cupsreject", "beta"} << "the printer does not accept jobs at the moment";
    QTest::newRow("queue stopped")
        << QStringList{"cupsdisable", "beta"} << "the printer is stopped";
    QTest::newRow("queue stopped with a reason: the scheduler's words follow")
        << QStringList{"cupsdisable", "-r", "paper jam", "beta"}
        << "the printer is stopped (paper jam)";
    // The page drawn ahead while the queue could still take it is not sent either.
    QTest::newRow("page drawn ahead, then the queue deleted")
        << QStringList{"idle", "lpadmin", "-x", "beta"} << "the printer is no longer installed";
    QTest::newRow("page drawn ahead, then the queue stopped")
        << QStringList{"idle", "cupsdisable", "beta"} << "the printer is stopped";
}

void TestCupsPrinting::jobTheQueueCannotTakeIsReported() {
    QFETCH(QStringList, tool);
    QFETCH(QString, reason);
    const QString failure = startWithQueues("alpha");
    QVERIFY2(failure.isEmpty(), qPrintable(failure));

    const ClientRun run = runClient(scheduler->socketPath(), QStringList{"print", "1", "2"} + tool);
    QCOMPARE(run.log,
             (QStringList{"main disabled", "print 2", "busy", "normal",
                          "message: The recipe could not be printed on \"beta\": " + reason + ".",
                          "main enabled"}));
    QVERIFY(!run.visible);
    // Nothing was handed over: no job held in the queue, and none went to the default printer.
    QCOMPARE(scheduler->jobs(), QStringList{});
    QTest::qWait(1000);
    QVERIFY(alpha->jobs().isEmpty());
    QVERIFY(beta->jobs().isEmpty());
}

void TestCupsPrinting::schedulerGoneBeforePrintIsReported() {
    const QString failure = startWithQueues("alpha");
    QVERIFY2(failure.isEmpty(), qPrintable(failure));

    const ClientRun run = runClient(scheduler->socketPath(), {"print", "1", "1", "wait-for-parent"},
                                    [this] { scheduler.reset(); });
    QCOMPARE(run.log, (QStringList{"main disabled", "print 1", "busy", "normal",
                                   "message: The recipe could not be printed on \"beta\": the "
                                   "printing service is not running.",
                                   "main enabled"}));
    QVERIFY(!run.visible);
    QVERIFY(alpha->jobs().isEmpty());
    QVERIFY(beta->jobs().isEmpty());
}

// What happens to the print once some copies are through (or before the first one).
enum class Fault { StopQueue, EndScheduler, FillTemporaryFolder };

void TestCupsPrinting::faultDuringThePrintStopsIt_data() {
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<int>("sentBefore");
    QTest::addColumn<QString>("message");
    const QString start = "The recipe could not be printed on \"beta\": ";
    QTest::newRow("queue stopped after 2 of 5: the held ones count as sent")
        << Fault::StopQueue << 2
        << start + "the printer is stopped. Copies sent before: 2 of 5. They may still print "
                   "when the printer resumes.";
    QTest::newRow("queue stopped after 1 of 5")
        << Fault::StopQueue << 1
        << start + "the printer is stopped. Copies sent before: 1 of 5. It may still print when "
                   "the printer resumes.";
    QTest::newRow("scheduler ended after 2 of 5: the service is named, not the printer")
        << Fault::EndScheduler << 2
        << start + "the printing service is not running. Copies sent before: 2 of 5. They may "
                   "still print when the printer resumes.";
    // The limit on file sizes stands in for a full folder; the message names which it was.
    const QString cannotWrite = "the document cannot be written to the temporary folder (%TMP): "
                                "the file would grow beyond the size allowed.";
    QTest::newRow("temporary folder full after 2 of 5: the cut copy is not sent")
        << Fault::FillTemporaryFolder << 2 << start + cannotWrite + " Copies sent before: 2 of 5.";
    QTest::newRow("temporary folder full from the first copy: nothing is sent")
        << Fault::FillTemporaryFolder << 0 << start + cannotWrite;
}

void TestCupsPrinting::faultDuringThePrintStopsIt() {
    QFETCH(Fault, fault);
    QFETCH(int, sentBefore);
    QFETCH(QString, message);
    const QString failure = startWithQueues("alpha");
    QVERIFY2(failure.isEmpty(), qPrintable(failure));

    const auto strike = [&] {
        switch (fault) {
        case Fault::StopQueue:
            QVERIFY(scheduler->run("cupsdisable", {"beta"}));
            break;
        case Fault::EndScheduler:
            scheduler.reset();
            break;
        case Fault::FillTemporaryFolder: {
            // The printing child may write no file beyond 4 KB from now on, as if its temporary
            // folder had that much left: a page's document (about 16 KB) is cut short.
            const rlimit limit{4096, 4096};
            QCOMPARE(prlimit(static_cast<pid_t>(clientPid), RLIMIT_FSIZE, &limit, nullptr), 0);
            break;
        }
        }
    };
    const QStringList pause = sentBefore > 0
                                  ? QStringList{"pause-after", QString::number(sentBefore)}
                                  : QStringList{"wait-for-parent"};
    const ClientRun run =
        runClient(scheduler->socketPath(), QStringList{"print", "1", "5"} + pause, strike);
    message.replace("%TMP", childTemp());
    QCOMPARE(run.log, (QStringList{"main disabled", "print 5", "busy", "normal",
                                   "message: " + message, "main enabled"}));
    QVERIFY(!run.visible);

    if (scheduler) {
        // The count in the message is what the scheduler took: every job it knows of.
        QCOMPARE(scheduler->jobs().size(), sentBefore);
    }
    if (fault == Fault::FillTemporaryFolder) {
        // What went out arrives whole, and nothing more.
        QVERIFY2(beta->waitForJobs(sentBefore, 30000), qPrintable(scheduler->log()));
        QTest::qWait(500);
        QCOMPARE(beta->jobs().size(), sentBefore);
        for (const QString& job : beta->jobs()) {
            QCOMPARE(pdfTextLines(job).value(0), QString("MES buffer recipe"));
        }
        // The cut document is not left behind.
        QCOMPARE(QDir(childTemp()).entryList(QDir::Files), QStringList{});
    }
    QVERIFY(alpha->jobs().isEmpty());
    QVERIFY(beta->jobs().size() <= sentBefore);
}

void TestCupsPrinting::schedulerWithoutQueuesMeansNoPrinter() {
    scheduler = std::make_unique<PrivateScheduler>();
    const QString failure = scheduler->start();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));

    const ClientRun run = runClient(scheduler->socketPath(), {"list"});
    QCOMPARE(run.log,
             (QStringList{"main disabled", "message: No Printer installed to this computer",
                          "main enabled"}));
    QCOMPARE(run.entries, QString());
    QVERIFY(!run.visible);
}

void TestCupsPrinting::noSchedulerMeansNoPrinter() {
    const ClientRun run = runClient(jobsDir->filePath("no-such.sock"), {"list"});
    QCOMPARE(run.log,
             (QStringList{"main disabled", "message: No Printer installed to this computer",
                          "main enabled"}));
    QVERIFY(!run.visible);
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    if (argc > 1 && QByteArray(argv[1]) == "--client") {
        return runCupsClient(app.arguments().mid(2));
    }
    TestCupsPrinting test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_cups_printing.moc"
