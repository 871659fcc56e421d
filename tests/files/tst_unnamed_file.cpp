// The unnamed temporary file: it never shows in its folder, whichever way it was made; what is
// written into it, also through its own path, reads back through the descriptor; it names why it
// cannot be made; and a write beyond the file size limit fails without ending the program.

#include "files/file_size_signal.h"
#include "files/unnamed_file.h"
#include "tests/support/files_on_disk.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using Files::UnnamedFile;
using TestSupport::namesIn;

Q_DECLARE_METATYPE(UnnamedFile::Way)

namespace {

// The file size limit of this process, as it was, again once this ends.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &before_);
        const rlimit limit{bytes, before_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &before_); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit before_{};
};

} // namespace

class TestUnnamedFile : public QObject {
    Q_OBJECT

private slots:
    void fileHasNoNameAndOnlyItsOwnerMayReadIt_data();
    void fileHasNoNameAndOnlyItsOwnerMayReadIt();
    void writtenThroughItsOwnPathReadsBack_data();
    void writtenThroughItsOwnPathReadsBack();
    void folderThatCannotHoldItIsNamed_data();
    void folderThatCannotHoldItIsNamed();
    void writeBeyondTheSizeLimitFailsAndSaysSo();
    void temporaryFolderIsTmpdirOrTmp();
};

void TestUnnamedFile::fileHasNoNameAndOnlyItsOwnerMayReadIt_data() {
    QTest::addColumn<UnnamedFile::Way>("way");
    QTest::newRow("made without a name") << UnnamedFile::Way::best;
    QTest::newRow("named, then unlinked") << UnnamedFile::Way::removedName;
}

void TestUnnamedFile::fileHasNoNameAndOnlyItsOwnerMayReadIt() {
    QFETCH(UnnamedFile::Way, way);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    UnnamedFile file = UnnamedFile::create(folder.path().toStdString(), way);
    QVERIFY2(file.isOpen(), file.problem().c_str());
    QVERIFY(file.problem().empty());
    QCOMPARE(namesIn(folder.path()), QStringList{});
    struct stat status {};
    QCOMPARE(fstat(file.descriptor(), &status), 0);
    QVERIFY(S_ISREG(status.st_mode));
    QCOMPARE(status.st_nlink, nlink_t{0});
    QCOMPARE(status.st_mode & 07777, mode_t{0600});
    QCOMPARE(status.st_size, off_t{0});
    // Not handed on to programs the process starts.
    QVERIFY(fcntl(file.descriptor(), F_GETFD) & FD_CLOEXEC);

    // A moved file is the same file; the one moved from holds none.
    const int descriptor = file.descriptor();
    UnnamedFile moved = std::move(file);
    QCOMPARE(moved.descriptor(), descriptor);
    QVERIFY(!file.isOpen()); // NOLINT(bugprone-use-after-move): moved from on purpose
    moved = UnnamedFile();
    QCOMPARE(fcntl(descriptor, F_GETFD), -1); // closed
}

void TestUnnamedFile::writtenThroughItsOwnPathReadsBack_data() {
    QTest::addColumn<UnnamedFile::Way>("way");
    QTest::addColumn<QByteArray>("data");
    const QByteArray large = QByteArray(200000, 'x') + "%%EOF\n";
    QTest::newRow("empty") << UnnamedFile::Way::best << QByteArray();
    QTest::newRow("larger than one read") << UnnamedFile::Way::best << large;
    QTest::newRow("named, then unlinked: larger than one read")
        << UnnamedFile::Way::removedName << large;
}

void TestUnnamedFile::writtenThroughItsOwnPathReadsBack() {
    QFETCH(UnnamedFile::Way, way);
    QFETCH(QByteArray, data);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const UnnamedFile file = UnnamedFile::create(folder.path().toStdString(), way);
    QVERIFY2(file.isOpen(), file.problem().c_str());
    // As a library that opens its output by name does it.
    QFile own(QString::fromStdString(file.ownPath()));
    QVERIFY2(own.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(own.errorString()));
    QCOMPARE(own.write(data), data.size());
    own.close();
    // The offset of the descriptor does not matter to the reading.
    QCOMPARE(lseek(file.descriptor(), 0, SEEK_END), off_t(data.size()));
    const std::optional<std::string> contents = file.contents();
    QVERIFY(contents.has_value());
    QCOMPARE(QByteArray::fromStdString(*contents), data);
    QCOMPARE(namesIn(folder.path()), QStringList{});
}

void TestUnnamedFile::folderThatCannotHoldItIsNamed_data() {
    QTest::addColumn<QString>("folder"); // under the test's folder
    QTest::addColumn<UnnamedFile::Way>("way");
    QTest::addColumn<QString>("problem");
    QTest::newRow("no such folder") << "gone" << UnnamedFile::Way::best << "it does not exist";
    QTest::newRow("no such folder, named, then unlinked")
        << "gone" << UnnamedFile::Way::removedName << "it does not exist";
    QTest::newRow("a file, not a folder")
        << "plain" << UnnamedFile::Way::best << "it is not a folder";
    QTest::newRow("a file, not a folder, named, then unlinked")
        << "plain" << UnnamedFile::Way::removedName << "it is not a folder";
}

void TestUnnamedFile::folderThatCannotHoldItIsNamed() {
    QFETCH(QString, folder);
    QFETCH(UnnamedFile::Way, way);
    QFETCH(QString, problem);
    QTemporaryDir base;
    QVERIFY(base.isValid());
    QFile plain(base.filePath("plain"));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    const UnnamedFile file = UnnamedFile::create(base.filePath(folder).toStdString(), way);
    QVERIFY(!file.isOpen());
    QCOMPARE(QString::fromStdString(file.problem()), problem);
    QCOMPARE(namesIn(base.path()), QStringList{"plain"});
}

void TestUnnamedFile::writeBeyondTheSizeLimitFailsAndSaysSo() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const UnnamedFile file = UnnamedFile::create(folder.path().toStdString());
    QVERIFY2(file.isOpen(), file.problem().c_str());
    const QByteArray data(8192, 'x');
    {
        const FileSizeLimit limit(4096);
        const Files::FileSizeSignalIgnored quiet;
        // Without the guard SIGXFSZ would end this test here.
        QCOMPARE(write(file.descriptor(), data.constData(), 4096), ssize_t{4096});
        errno = 0;
        QCOMPARE(write(file.descriptor(), data.constData(), 4096), ssize_t{-1});
        QCOMPARE(errno, EFBIG);
        QCOMPARE(file.causeOfShortWrite(),
                 std::string("the file would grow beyond the size allowed"));
        // A library that failed once may leave the next file empty; with room on the disk the
        // limit is still what stopped it.
        const UnnamedFile next = UnnamedFile::create(folder.path().toStdString());
        QVERIFY2(next.isOpen(), next.problem().c_str());
        QCOMPARE(next.causeOfShortWrite(),
                 std::string("the file would grow beyond the size allowed"));
    }
    // Ignored only while the guard lives.
    struct sigaction now {};
    QCOMPARE(sigaction(SIGXFSZ, nullptr, &now), 0);
    QVERIFY(now.sa_handler == SIG_DFL);
    // Without a limit reached, a write stops short for want of space.
    QCOMPARE(file.causeOfShortWrite(), std::string("no space left on the device"));
}

void TestUnnamedFile::temporaryFolderIsTmpdirOrTmp() {
    const QByteArray before = qgetenv("TMPDIR");
    qputenv("TMPDIR", "/some/where");
    QCOMPARE(Files::temporaryFolder(), std::string("/some/where"));
    qputenv("TMPDIR", "");
    QCOMPARE(Files::temporaryFolder(), std::string("/tmp"));
    qunsetenv("TMPDIR");
    QCOMPARE(Files::temporaryFolder(), std::string("/tmp"));
    if (!before.isNull()) {
        qputenv("TMPDIR", before);
    }
}

QTEST_GUILESS_MAIN(TestUnnamedFile)

#include "tst_unnamed_file.moc"
