// The document a print draws in the temporary folder, on the built program under a private X
// server with openbox and a private CUPS scheduler. The temporary folder is shared and not
// sticky, as a careless TMPDIR may be: another user who swaps or cuts whatever the program keeps
// there while the Print dialog shows changes nothing that prints. A file size limit makes the
// print fail with a message instead of ending the program. However the dialog or the program
// ends, nothing of the program's is left in the folder.

#include "printing/whole_document.h"
#include "product_facts.h"
#include "tests/printing/job_listener.h"
#include "tests/printing/private_scheduler.h"
#include "tests/support/files_on_disk.h"
#include "tests/support/pdf_text.h"
#include "tests/support/x_session.h"

#include <QDeadlineTimer>
#include <QStandardPaths>
#include <QtTest>
#include <csignal>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using TestSupport::namesIn;
using TestSupport::pdfTextLines;

namespace {

const QString mainTitle = QString::fromUtf8(Product::title);

// The files in folder that the process holds open, named or not ("/f/#123 (deleted)"): their
// bytes, read through its descriptors.
QList<QByteArray> heldFiles(qint64 pid, const QString& folder) {
    QList<QByteArray> held;
    const QDir descriptors(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QString& entry :
         descriptors.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        char target[4096];
        const QByteArray link = QFile::encodeName(descriptors.filePath(entry));
        const ssize_t size = readlink(link.constData(), target, sizeof target - 1);
        if (size <= 0 || !QByteArray(target, size).startsWith(QFile::encodeName(folder) + '/')) {
            continue;
        }
        QFile file(descriptors.filePath(entry));
        if (file.open(QIODevice::ReadOnly)) {
            held << file.readAll();
        }
    }
    return held;
}

bool whole(const QByteArray& data) {
    return Printing::isWholePdf(std::string_view(data.constData(), std::size_t(data.size())));
}

// How the Print dialog, or the program with it, ends once the page is drawn ahead.
enum class Ending { Cancel, Terminate, HangUp, DisplayLost };

} // namespace

Q_DECLARE_METATYPE(Ending)

class TestPrintTemporaryFile : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void documentSwappedOrCutByAnotherUserIsNotPrinted_data();
    void documentSwappedOrCutByAnotherUserIsNotPrinted();
    void fileSizeLimitGivesAMessageAndTheWindowStays();
    void nothingIsLeftInTheTemporaryFolder_data();
    void nothingIsLeftInTheTemporaryFolder();

private:
    // The program on the session with the values typed and File > Print open; prefix runs it
    // (prlimit). Empty when all went well, else what did not.
    QString openPrintDialog(const QStringList& prefix = {}, bool checkLeaks = true);
    // Waits until the program holds the page it drew ahead, whole, in the temporary folder.
    bool waitForDrawnPage();
    bool xdotool(const QStringList& arguments) { return session->succeeds("xdotool", arguments); }
    // The recipe of a --pdf of the built program, written into the test's folder.
    QString commandLinePdf(const QString& name, const QStringList& arguments);

    std::unique_ptr<TestSupport::XSession> session;
    std::unique_ptr<PrivateScheduler> scheduler;
    std::unique_ptr<QTemporaryDir> base;
    std::unique_ptr<JobListener> listener;
    std::unique_ptr<QProcess> program;
    QString temporary; // the program's TMPDIR
};

void TestPrintTemporaryFile::initTestCase() {
    if (geteuid() != 0) {
        QSKIP("a private CUPS scheduler runs its backends as lp, and the other user is nobody: "
              "both need root");
    }
    for (const char* name : {"xdotool", "setpriv", "prlimit", "pdftotext"}) {
        QVERIFY2(!QStandardPaths::findExecutable(name).isEmpty(), name);
    }
}

void TestPrintTemporaryFile::init() {
    base = std::make_unique<QTemporaryDir>();
    QVERIFY(base->isValid());
    // The other user reaches the folder and the files it swaps in; the folder itself is open to
    // every user and not sticky, so anyone may rename what others keep there.
    QCOMPARE(chmod(QFile::encodeName(base->path()).constData(), 0755), 0);
    temporary = base->filePath("shared");
    QVERIFY(QDir().mkdir(temporary));
    QCOMPARE(chmod(QFile::encodeName(temporary).constData(), 0777), 0);
    QVERIFY(QDir().mkdir(base->filePath("runtime"),
                         QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    session = std::make_unique<TestSupport::XSession>();
    QVERIFY2(session->start(QSize(1280, 1024)), "Xvfb with openbox");
    scheduler = std::make_unique<PrivateScheduler>();
    const QString failure = scheduler->start();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    listener = std::make_unique<JobListener>(base->filePath("jobs"));
    QVERIFY(scheduler->addQueue("beta", listener->port()));
    QVERIFY(scheduler->makeDefault("beta"));
}

void TestPrintTemporaryFile::cleanup() {
    if (program) {
        program->kill();
        program->waitForFinished(5000);
        program.reset();
    }
    session.reset();
    listener.reset();
    scheduler.reset();
    base.reset();
}

QString TestPrintTemporaryFile::openPrintDialog(const QStringList& prefix, bool checkLeaks) {
    program = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("CUPS_SERVER", scheduler->socketPath());
    environment.insert("DISPLAY", session->display());
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.insert("TMPDIR", temporary);
    // As a login session has it; without one Qt would make its own in the temporary folder.
    environment.insert("XDG_RUNTIME_DIR", base->filePath("runtime"));
    if (!checkLeaks && environment.contains("ASAN_OPTIONS")) {
        environment.insert("ASAN_OPTIONS", environment.value("ASAN_OPTIONS") + ":detect_leaks=0");
    }
    program->setProcessEnvironment(environment);
    program->setProcessChannelMode(QProcess::ForwardedChannels);
    if (prefix.isEmpty()) {
        program->start(TALOREN_PROGRAM);
    } else {
        program->start(prefix.first(), prefix.mid(1) + QStringList{TALOREN_PROGRAM});
    }
    if (!program->waitForStarted()) {
        return "the program did not start";
    }
    // The first buffer's recipe for pH 6.5, 50 mM, 100 ml, then File > Print.
    const QString main = session->windowNamed(mainTitle);
    if (main.isEmpty()) {
        return "the main window did not show";
    }
    if (!session->becomesActive(main)) {
        return "the main window did not become active";
    }
    if (!xdotool({"type", "--delay", "30", "6.5\t50\t100\t"}) ||
        !xdotool({"key", "--delay", "100", "alt+f", "p"})) {
        return "xdotool failed";
    }
    if (session->windowNamed("Print Buffer Recipe").isEmpty()) {
        return program->state() == QProcess::NotRunning
                   ? QStringLiteral("the program ended (%1 %2)")
                         .arg(program->exitStatus() == QProcess::CrashExit ? "signal" : "status")
                         .arg(program->exitCode())
                   : QStringLiteral("the Print dialog did not show");
    }
    return {};
}

bool TestPrintTemporaryFile::waitForDrawnPage() {
    const QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired() && program->state() == QProcess::Running) {
        const QList<QByteArray> held = heldFiles(program->processId(), temporary);
        if (std::any_of(held.begin(), held.end(), whole)) {
            return true;
        }
        QTest::qWait(20);
    }
    return false;
}

QString TestPrintTemporaryFile::commandLinePdf(const QString& name, const QStringList& arguments) {
    const QString path = base->filePath(name);
    QProcess run;
    run.start(TALOREN_PROGRAM, arguments + QStringList{"--pdf", path});
    run.waitForFinished(30000);
    return run.exitCode() == 0 ? path : QString();
}

void TestPrintTemporaryFile::documentSwappedOrCutByAnotherUserIsNotPrinted_data() {
    QTest::addColumn<bool>("cut");
    QTest::newRow("swapped for another recipe") << false;
    QTest::newRow("swapped for a cut-short document") << true;
}

void TestPrintTemporaryFile::documentSwappedOrCutByAnotherUserIsNotPrinted() {
    QFETCH(bool, cut);
    const QString own =
        commandLinePdf("own.pdf", {"--ph", "6.5", "--concentration", "50", "--volume", "100"});
    const QString stranger =
        commandLinePdf("stranger.pdf", {"--ph", "4.8", "--concentration", "50", "--volume", "100",
                                        "--buffer", "Acetate"});
    QVERIFY(!own.isEmpty() && !stranger.isEmpty());
    QCOMPARE(pdfTextLines(stranger).value(0), QString("Acetate buffer recipe"));
    if (cut) {
        QFile file(stranger);
        QVERIFY(file.resize(file.size() / 2));
    }
    QCOMPARE(chmod(QFile::encodeName(stranger).constData(), 0644), 0);

    const QString opened = openPrintDialog();
    QVERIFY2(opened.isEmpty(), qPrintable(opened));
    QVERIFY2(waitForDrawnPage(), "the page was not drawn ahead");
    // The other user moves every file of the folder aside and puts its own under the name.
    QProcess other;
    other.start("setpriv",
                {"--reuid=nobody", "--regid=nogroup", "--clear-groups", "--", "sh", "-c",
                 R"(for f in "$1"/*; do [ -e "$f" ] && mv "$f" "$f.moved" && cp "$2" "$f"; done;)"
                 " true",
                 "sh", temporary, stranger});
    QVERIFY(other.waitForFinished(10000));
    QCOMPARE(other.exitCode(), 0);

    QVERIFY(xdotool({"key", "Return"})); // Print
    QVERIFY2(listener->waitForJobs(1, 30000), qPrintable(scheduler->log()));
    // Time for a second job, should one come.
    QTest::qWait(1000);
    QCOMPARE(listener->jobs().size(), 1);
    QCOMPARE(pdfTextLines(listener->jobs().first()), pdfTextLines(own));
    // Nothing of the program's is left there, under its own name or one the other user gave.
    const QStringList left = namesIn(temporary);
    QVERIFY2(std::all_of(left.begin(), left.end(),
                         [&](const QString& name) {
                             return QFileInfo(QDir(temporary).filePath(name)).ownerId() != 0;
                         }),
             qPrintable(left.join(' ')));
}

void TestPrintTemporaryFile::fileSizeLimitGivesAMessageAndTheWindowStays() {
    // The page's document is about 16 KB.
    const QString opened = openPrintDialog({"prlimit", "--fsize=8192", "--"});
    QVERIFY2(opened.isEmpty(), qPrintable(opened));
    // The drawing ahead fails meanwhile, and says nothing.
    QTest::qWait(3000);
    QCOMPARE(program->state(), QProcess::Running);
    QCOMPARE(session->windowsNamed(mainTitle).size(), 1);
    QVERIFY(xdotool({"key", "Return"})); // Print
    // The message over the main window: a second window of the program's title.
    const QDeadlineTimer deadline(20000);
    while (session->windowsNamed(mainTitle).size() < 2 && program->state() == QProcess::Running &&
           !deadline.hasExpired()) {
        QTest::qWait(50);
    }
    QCOMPARE(program->state(), QProcess::Running);
    QCOMPARE(session->windowsNamed(mainTitle).size(), 2);
    QCOMPARE(namesIn(temporary), QStringList{});
    QVERIFY(xdotool({"key", "Return"})); // its OK
    const QDeadlineTimer closed(10000);
    while (session->windowsNamed(mainTitle).size() > 1 && !closed.hasExpired()) {
        QTest::qWait(50);
    }
    QCOMPARE(session->windowsNamed(mainTitle).size(), 1);
    QCOMPARE(program->state(), QProcess::Running);
    QVERIFY(scheduler->jobs().isEmpty());
    QVERIFY(listener->jobs().isEmpty());
    QCOMPARE(namesIn(temporary), QStringList{});
}

void TestPrintTemporaryFile::nothingIsLeftInTheTemporaryFolder_data() {
    QTest::addColumn<Ending>("ending");
    QTest::newRow("Cancel") << Ending::Cancel;
    QTest::newRow("SIGTERM") << Ending::Terminate;
    QTest::newRow("SIGHUP") << Ending::HangUp;
    QTest::newRow("the X server killed") << Ending::DisplayLost;
}

void TestPrintTemporaryFile::nothingIsLeftInTheTemporaryFolder() {
    QFETCH(Ending, ending);
    // Qt ends the program by exit() wherever the loss of its X connection finds it; what the
    // font library holds in the midst of a call then reads as a leak to the sanitizer build.
    const QString opened = openPrintDialog({}, ending != Ending::DisplayLost);
    QVERIFY2(opened.isEmpty(), qPrintable(opened));
    QVERIFY2(waitForDrawnPage(), "the page was not drawn ahead");
    switch (ending) {
    case Ending::Cancel: {
        QVERIFY(xdotool({"key", "Escape"}));
        const QDeadlineTimer deadline(10000);
        while (!session->windowsNamed("Print Buffer Recipe").isEmpty() && !deadline.hasExpired()) {
            QTest::qWait(50);
        }
        QVERIFY(session->windowsNamed("Print Buffer Recipe").isEmpty());
        // The program runs on, and the drawing went with the dialog.
        QTest::qWait(500);
        QCOMPARE(program->state(), QProcess::Running);
        QCOMPARE(namesIn(temporary), QStringList{});
        QCOMPARE(heldFiles(program->processId(), temporary).size(), 0);
        break;
    }
    case Ending::Terminate:
        QCOMPARE(kill(static_cast<pid_t>(program->processId()), SIGTERM), 0);
        break;
    case Ending::HangUp:
        QCOMPARE(kill(static_cast<pid_t>(program->processId()), SIGHUP), 0);
        break;
    case Ending::DisplayLost:
        session.reset();
        break;
    }
    if (ending != Ending::Cancel) {
        QVERIFY(program->waitForFinished(20000));
    }
    QCOMPARE(namesIn(temporary), QStringList{});
}

// The session of each test is its own, made in init(): one of them kills its X server.
QTEST_GUILESS_MAIN(TestPrintTemporaryFile)

#include "tst_print_temporary_file.moc"
