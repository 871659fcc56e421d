// Every answer of the built program on a pipe it does not own: one set non-blocking whose reader
// is slow gets the whole answer, and one whose reader has gone ends the program by SIGPIPE,
// silently, as it ends other command-line tools (with a message and status 1 where the caller
// ignores SIGPIPE). The program is spawned with the pipe as its stdout, which QProcess cannot
// give it.
#include "tests/support/program_run.h"

#include <QFile>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using TestSupport::ProgramRun;
using TestSupport::runProgram;

namespace {

const QStringList workedExample{"--ph", "7", "--concentration", "50", "--volume", "100"};

struct SpawnedRun {
    int status = -1; // as waitpid gives it
    QByteArray out;
    QByteArray err;
};

// The environment runProgram gives the program.
std::vector<QByteArray> programEnvironment() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR",
                             "LC_ALL", "LC_NUMERIC", "LANGUAGE"}) {
        env.remove(QLatin1String(name));
    }
    env.insert("LANG", "C.UTF-8");
    std::vector<QByteArray> entries;
    for (const QString& entry : env.toStringList()) {
        entries.push_back(entry.toLocal8Bit());
    }
    return entries;
}

// Spawns the program with out as its stdout and a file for its stderr; -1 when it cannot start.
pid_t spawnProgram(const QStringList& arguments, int out, const QString& errFile) {
    std::vector<QByteArray> argumentBytes{QByteArray(TALOREN_PROGRAM)};
    for (const QString& argument : arguments) {
        argumentBytes.push_back(argument.toLocal8Bit());
    }
    std::vector<char*> argv;
    for (QByteArray& argument : argumentBytes) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    std::vector<QByteArray> environment = programEnvironment();
    std::vector<char*> envp;
    for (QByteArray& entry : environment) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
    const QByteArray errName = QFile::encodeName(errFile);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errName.constData(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t child = -1;
    if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) {
        child = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    return child;
}

int waitFor(pid_t child) {
    int status = -1;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A pipe of one page, set non-blocking and already full when the program starts, read only
// after a while and then a little at a time: every write of the answer meets a full pipe.
SpawnedRun runOnAFullNonBlockingPipe(const QStringList& arguments, const QString& errFile) {
    SpawnedRun run;
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
        return run;
    }
    fcntl(ends[1], F_SETPIPE_SZ, 4096);
    fcntl(ends[1], F_SETFL, O_NONBLOCK);
    const QByteArray filler(4096, 'x');
    qsizetype filled = 0;
    for (ssize_t put = 0; (put = write(ends[1], filler.constData(), filler.size())) > 0;) {
        filled += put;
    }
    const pid_t child = spawnProgram(arguments, ends[1], errFile);
    close(ends[1]);
    if (child < 0) {
        close(ends[0]);
        return run;
    }
    QTest::qSleep(300);
    QByteArray all;
    char chunk[256];
    for (ssize_t got = 0; (got = read(ends[0], chunk, sizeof chunk)) != 0;) {
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            break;
        }
        all.append(chunk, got);
        QTest::qSleep(1);
    }
    close(ends[0]);
    run.status = waitFor(child);
    run.out = all.mid(filled);
    run.err = contentOf(errFile);
    return run;
}

// A pipe whose reading end is closed before the program starts.
SpawnedRun runOnAClosedPipe(const QStringList& arguments, const QString& errFile) {
    SpawnedRun run;
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
        return run;
    }
    close(ends[0]);
    const pid_t child = spawnProgram(arguments, ends[1], errFile);
    close(ends[1]);
    if (child >= 0) {
        run.status = waitFor(child);
        run.err = contentOf(errFile);
    }
    return run;
}

bool isPdfOfOnePage(const QByteArray& pdf, const QString& folder) {
    const QString path = folder + "/streamed.pdf";
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size()) {
        return false;
    }
    file.close();
    QProcess info;
    info.start(QStandardPaths::findExecutable("pdfinfo"), {path});
    info.waitForFinished(30000);
    return info.exitCode() == 0 && info.readAllStandardOutput().contains("Pages:           1\n");
}

// The answers: text, JSON, CSV, the table, --help, and the PDF by "-" and by /dev/stdout. The
// message each gives where SIGPIPE is ignored.
void addAnswerRows() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("pdf");
    QTest::addColumn<QString>("brokenPipe");

    const QString answer = "taloren: cannot write the answer: Broken pipe\n";
    const QString closedReader = "the reading end of the pipe is closed\n";
    QTest::newRow("text recipes") << workedExample + QStringList{"--all"} << false << answer;
    QTest::newRow("JSON recipes") << workedExample + QStringList{"--all", "--json"} << false
                                  << answer;
    QTest::newRow("CSV recipes") << workedExample + QStringList{"--all", "--csv"} << false
                                 << answer;
    QTest::newRow("table as JSON") << QStringList{"--list", "--json"} << false << answer;
    QTest::newRow("--help") << QStringList{"--help"} << false << answer;
    QTest::newRow("--pdf -") << workedExample + QStringList{"--pdf", "-"} << true
                             << "taloren: --pdf -: cannot write to standard output: " +
                                    closedReader;
    QTest::newRow("--pdf /dev/stdout")
        << workedExample + QStringList{"--pdf", "/dev/stdout"} << true
        << "taloren: --pdf /dev/stdout: cannot write the file: " + closedReader;
}

// SIGPIPE ignored while it lives, and so in the programs spawned meanwhile.
class BrokenPipeSignalIgnored {
public:
    BrokenPipeSignalIgnored() { previous_ = std::signal(SIGPIPE, SIG_IGN); }
    ~BrokenPipeSignalIgnored() { std::signal(SIGPIPE, previous_); }
    BrokenPipeSignalIgnored(const BrokenPipeSignalIgnored&) = delete;
    BrokenPipeSignalIgnored& operator=(const BrokenPipeSignalIgnored&) = delete;

private:
    void (*previous_)(int);
};

} // namespace

class TestAnswerStreams : public QObject {
    Q_OBJECT

private slots:
    void slowReaderOfANonBlockingPipeGetsAllOfIt_data() { addAnswerRows(); }
    void slowReaderOfANonBlockingPipeGetsAllOfIt();
    void readerThatHasGoneEndsTheProgramSilently_data() { addAnswerRows(); }
    void readerThatHasGoneEndsTheProgramSilently();
    void readerThatHasGoneIsAnErrorWhereSigpipeIsIgnored_data() { addAnswerRows(); }
    void readerThatHasGoneIsAnErrorWhereSigpipeIsIgnored();
};

void TestAnswerStreams::slowReaderOfANonBlockingPipeGetsAllOfIt() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, pdf);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const SpawnedRun run = runOnAFullNonBlockingPipe(arguments, folder.filePath("err"));
    QCOMPARE(QString::fromUtf8(run.err), QString());
    QVERIFY2(WIFEXITED(run.status), qPrintable(QString::number(run.status)));
    QCOMPARE(WEXITSTATUS(run.status), 0);
    if (pdf) {
        QVERIFY(isPdfOfOnePage(run.out, folder.path()));
    } else {
        const ProgramRun plain = runProgram(arguments);
        QCOMPARE(plain.exitCode, 0);
        QCOMPARE(run.out, plain.out);
    }
}

void TestAnswerStreams::readerThatHasGoneEndsTheProgramSilently() {
    QFETCH(QStringList, arguments);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const SpawnedRun run = runOnAClosedPipe(arguments, folder.filePath("err"));
    QCOMPARE(QString::fromUtf8(run.err), QString());
    QVERIFY2(WIFSIGNALED(run.status), qPrintable(QString::number(run.status)));
    QCOMPARE(WTERMSIG(run.status), SIGPIPE);
}

void TestAnswerStreams::readerThatHasGoneIsAnErrorWhereSigpipeIsIgnored() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, brokenPipe);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const BrokenPipeSignalIgnored ignored;
    const SpawnedRun run = runOnAClosedPipe(arguments, folder.filePath("err"));
    QCOMPARE(QString::fromUtf8(run.err), brokenPipe);
    QVERIFY2(WIFEXITED(run.status), qPrintable(QString::number(run.status)));
    QCOMPARE(WEXITSTATUS(run.status), 1);
}

QTEST_GUILESS_MAIN(TestAnswerStreams)
#include "tst_answer_streams.moc"
