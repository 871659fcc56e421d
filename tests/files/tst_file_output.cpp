// The rules of the files layer on their own, in the test's process: which names are the
// process's own descriptors, when a file is renamed over and when written in place, that a
// hidden copy's name goes with a terminating signal, and that a full non-blocking pipe is
// waited for. What needs another user or a small disk is tested on the built program
// (tests/app/tst_pdf_output.cpp).
#include "files/name_removed_on_signal.h"
#include "files/own_descriptor.h"
#include "files/replace_file.h"
#include "files/stream_output.h"
#include "tests/support/files_on_disk.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <thread>
#include <unistd.h>

using TestSupport::contentOf;
using TestSupport::inodeOf;
using TestSupport::namesIn;
using TestSupport::writeFile;

namespace {

const QByteArray oldContent = "precious old content\n";
// More than a page, so that a write in place has to grow the file.
const QByteArray document = "%PDF-1.4\n" + QByteArray(9000, 'p') + "\n%%EOF\n";

QString aclOf(const QString& path) {
    QProcess getfacl;
    getfacl.start(QStandardPaths::findExecutable("getfacl"), {"-cp", path});
    getfacl.waitForFinished();
    return QString::fromUtf8(getfacl.readAllStandardOutput());
}

} // namespace

class TestFileOutput : public QObject {
    Q_OBJECT

private slots:
    void ownDescriptorIsKnownByItsNames_data();
    void ownDescriptorIsKnownByItsNames();
    void fileIsRenamedOverOnlyWhereNothingIsLost_data();
    void fileIsRenamedOverOnlyWhereNothingIsLost();
    void hiddenNameGoesWithATerminatingSignal_data();
    void hiddenNameGoesWithATerminatingSignal();
    void fullNonBlockingPipeIsWaitedFor();
};

void TestFileOutput::ownDescriptorIsKnownByItsNames_data() {
    QTest::addColumn<QString>("name");   // "link:" names a link made here to what follows
    QTest::addColumn<int>("descriptor"); // -1: none

    const QString own = QString("/proc/%1/fd/5").arg(getpid());
    QTest::newRow("/dev/stdin") << "/dev/stdin" << 0;
    QTest::newRow("/dev/stdout") << "/dev/stdout" << 1;
    QTest::newRow("/dev/stderr") << "/dev/stderr" << 2;
    QTest::newRow("/dev/fd/N") << "/dev/fd/7" << 7;
    QTest::newRow("/proc/self/fd/N") << "/proc/self/fd/12" << 12;
    QTest::newRow("/proc/thread-self/fd/N") << "/proc/thread-self/fd/3" << 3;
    QTest::newRow("the process's own number") << own << 5;
    QTest::newRow("another process's descriptor") << "/proc/1/fd/1" << -1;
    QTest::newRow("a number with a leading zero") << "/dev/fd/07" << -1;
    QTest::newRow("a number with a sign") << "/dev/fd/+7" << -1;
    QTest::newRow("no number") << "/dev/fd/" << -1;
    QTest::newRow("a number and more") << "/dev/fd/7x" << -1;
    QTest::newRow("a folder below") << "/proc/self/fd/1/x" << -1;
    QTest::newRow("a file") << "recipe.pdf" << -1;
    QTest::newRow("a link to /dev/stderr") << "link:/dev/stderr" << 2;
    QTest::newRow("a relative link to a link to /dev/fd/4") << "link:chain" << 4;
    QTest::newRow("a link to a file") << "link:recipe.pdf" << -1;
}

// A link made by a user to such a name counts as the name itself.
void TestFileOutput::ownDescriptorIsKnownByItsNames() {
    QFETCH(QString, name);
    QFETCH(int, descriptor);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    if (name.startsWith("link:")) {
        const QString target = name.mid(5);
        name = folder.filePath("out.pdf");
        if (target == "chain") {
            QVERIFY(QFile::link("/dev/fd/4", folder.filePath("fd-4")));
            QVERIFY(QFile::link("fd-4", name));
        } else {
            QVERIFY(QFile::link(target, name));
        }
    }
    const std::optional<int> found =
        Files::ownDescriptorNamed(QFile::encodeName(name).toStdString());
    QCOMPARE(found.value_or(-1), descriptor);
}

void TestFileOutput::fileIsRenamedOverOnlyWhereNothingIsLost_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("renamed"); // replaced by a new file, or else written in place

    QTest::newRow("plain file: renamed over") << "plain" << true;
    QTest::newRow("file with an extended attribute: renamed over, the attribute kept")
        << "xattr" << true;
    QTest::newRow("file with an access control list: renamed over, the list kept") << "acl" << true;
    QTest::newRow("hard-linked file: written in place, both names get it") << "hard link" << false;
    QTest::newRow("longer old file: written in place and cut to the new length")
        << "hard link, longer" << false;
    QTest::newRow("new file: made") << "new" << true;
}

void TestFileOutput::fileIsRenamedOverOnlyWhereNothingIsLost() {
    QFETCH(QString, kind);
    QFETCH(bool, renamed);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString target = folder.filePath("recipe.pdf");
    const QByteArray name = QFile::encodeName(target);
    QStringList names{"recipe.pdf"};
    if (kind != "new") {
        writeFile(target, kind.endsWith("longer") ? QByteArray(20000, 'o') : oldContent);
        QCOMPARE(chmod(name.constData(), 0640), 0);
    }
    if (kind == "xattr" && setxattr(name.constData(), "user.origin", "weighed", 7, 0) != 0) {
        QSKIP("this file system keeps no user extended attributes");
    }
    if (kind == "acl") {
        QVERIFY(!QStandardPaths::findExecutable("setfacl").isEmpty());
        if (QProcess::execute("setfacl", {"-m", "u:nobody:rw", target}) != 0) {
            QSKIP("this file system keeps no access control lists");
        }
    }
    if (kind.startsWith("hard link")) {
        QCOMPARE(link(name.constData(), QFile::encodeName(folder.filePath("other")).constData()),
                 0);
        names << "other";
    }
    const QString aclBefore = aclOf(target);
    const ino_t before = inodeOf(target);

    const auto failure = Files::replaceFile(name.toStdString(), document.toStdString());
    QCOMPARE(QString::fromStdString(failure.value_or("")), QString());
    QCOMPARE(contentOf(target), document);
    names.sort();
    QCOMPARE(namesIn(folder.path()), names);
    if (kind != "new") {
        QCOMPARE(inodeOf(target) != before, renamed);
        struct stat after {};
        QCOMPARE(stat(name.constData(), &after), 0);
        QCOMPARE(int(after.st_mode & 0777), kind == "acl" ? 0660 : 0640);
        QCOMPARE(aclOf(target), aclBefore);
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        struct stat after {};
        QCOMPARE(stat(name.constData(), &after), 0);
        QCOMPARE(int(after.st_mode & 0777), int(0666 & ~mask));
    }
    if (kind == "xattr") {
        char value[16] = {};
        QCOMPARE(getxattr(name.constData(), "user.origin", value, sizeof value), ssize_t(7));
        QCOMPARE(QByteArray(value), QByteArray("weighed"));
    }
    if (kind.startsWith("hard link")) {
        QCOMPARE(contentOf(folder.filePath("other")), document);
    }
}

void TestFileOutput::hiddenNameGoesWithATerminatingSignal_data() {
    QTest::addColumn<int>("signal");
    QTest::addColumn<bool>("ignored");  // the process ignores the signal
    QTest::addColumn<bool>("released"); // the guard has gone before the signal
    QTest::addColumn<bool>("removed");

    QTest::newRow("SIGTERM: removed, then the program ends by it")
        << int(SIGTERM) << false << false << true;
    QTest::newRow("SIGHUP: the same") << int(SIGHUP) << false << false << true;
    QTest::newRow("SIGINT: the same") << int(SIGINT) << false << false << true;
    QTest::newRow("ignored SIGHUP: stays ignored, the name stays")
        << int(SIGHUP) << true << false << false;
    QTest::newRow("after the rename: the name stays") << int(SIGTERM) << false << true << false;
}

// In a child process, which the signal may end.
void TestFileOutput::hiddenNameGoesWithATerminatingSignal() {
    QFETCH(int, signal);
    QFETCH(bool, ignored);
    QFETCH(bool, released);
    QFETCH(bool, removed);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    writeFile(folder.filePath(".copy.part"), oldContent);
    const int folderFd = open(QFile::encodeName(folder.path()).constData(), O_RDONLY | O_DIRECTORY);
    QVERIFY(folderFd >= 0);
    const pid_t child = fork();
    if (child == 0) {
        // As the program starts; QtTest has handlers of its own.
        std::signal(signal, ignored ? SIG_IGN : SIG_DFL);
        {
            const Files::NameRemovedOnSignal guard(folderFd, ".copy.part");
            if (!released) {
                raise(signal);
            }
        }
        if (released) {
            raise(signal);
        }
        _exit(0);
    }
    close(folderFd);
    QVERIFY(child > 0);
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    if (ignored) {
        QVERIFY(WIFEXITED(status));
    } else {
        QVERIFY2(WIFSIGNALED(status) && WTERMSIG(status) == signal,
                 qPrintable(QString::number(status)));
    }
    QCOMPARE(QFile::exists(folder.filePath(".copy.part")), !removed);
}

// A pipe set non-blocking, full, with a reader that takes a little now and then.
void TestFileOutput::fullNonBlockingPipeIsWaitedFor() {
    int ends[2];
    QCOMPARE(pipe2(ends, O_CLOEXEC), 0);
    fcntl(ends[1], F_SETPIPE_SZ, 4096);
    QCOMPARE(fcntl(ends[1], F_SETFL, O_NONBLOCK), 0);
    const std::string data(100000, 'd');
    std::atomic<std::size_t> read_{0};
    std::thread reader([&] {
        char chunk[512];
        ssize_t got = 0;
        while ((got = read(ends[0], chunk, sizeof chunk)) > 0) {
            read_ += static_cast<std::size_t>(got);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    const int error = Files::writeWhole(ends[1], data);
    close(ends[1]);
    reader.join();
    close(ends[0]);
    QCOMPARE(error, 0);
    QCOMPARE(read_.load(), data.size());
}

QTEST_GUILESS_MAIN(TestFileOutput)
#include "tst_file_output.moc"
