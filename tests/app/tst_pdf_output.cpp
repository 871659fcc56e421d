// Where the built program's --pdf puts the page: a file replaced whole or left as it was when
// the disk is full or the file size limit is reached, nothing left beside it; devices and
// FIFOs written through in place, never replaced, and links followed but never replaced; the
// name taken as the bytes given; "-" for standard output; the PDF titled as the print job.
// Devices are copies made with mknod in a temporary folder and full disks a small tmpfs in a
// private mount namespace, so nothing of the machine's own is touched.
#include "tests/support/pdf_text.h"
#include "tests/support/program_run.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <dirent.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using TestSupport::pdfTextLines;
using TestSupport::ProgramRun;
using TestSupport::runProgram;

namespace {

const QStringList workedExample{"--ph", "6.5", "--concentration", "50", "--volume", "100"};
const QStringList thirdEntry = workedExample + QStringList{"--entry", "3"};
const QByteArray oldContent = "precious old content\n";

// Runs the program through sh -c script, in which "$0" is the program and "$@" the arguments.
ProgramRun runThroughShell(const QString& script, const QStringList& arguments,
                           const QString& stdoutFile = {}) {
    return runProgram(QStringList{"-c", script, TALOREN_PROGRAM} + arguments, {}, stdoutFile,
                      QStandardPaths::findExecutable("sh"));
}

// Runs the program with --pdf - in the folder cwd, made here, where a file named "-" would
// show; redirection follows the program in the shell (">&-" closes its standard output).
ProgramRun runToStandardOutput(const QString& cwd, const QStringList& values,
                               const QString& redirection = {}, const QString& stdoutFile = {}) {
    if (!QDir().mkdir(cwd)) {
        qFatal("cannot make %s", qPrintable(cwd));
    }
    return runThroughShell("cd \"$1\" && shift && exec \"$0\" \"$@\" " + redirection,
                           QStringList{cwd} + values + QStringList{"--pdf", "-"}, stdoutFile);
}

QString pdfInfo(const QString& pdf, const QString& field) {
    QProcess info;
    info.start(QStandardPaths::findExecutable("pdfinfo"), {pdf});
    info.waitForFinished(30000);
    const QRegularExpression line("^" + field + ":\\s+(.*)$", QRegularExpression::MultilineOption);
    return line.match(QString::fromUtf8(info.readAllStandardOutput())).captured(1);
}

bool isPdfOfOnePage(const QString& pdf) {
    return pdfInfo(pdf, "Pages") == "1";
}

QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
}

// Every name in the folder, hidden ones too.
QStringList namesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

// The names in the folder as the bytes the file system holds, sorted.
QList<QByteArray> rawNamesIn(const QString& folder) {
    QList<QByteArray> names;
    if (DIR* dir = opendir(QFile::encodeName(folder).constData())) {
        while (const dirent* entry = readdir(dir)) {
            const QByteArray name(entry->d_name);
            if (name != "." && name != "..") {
                names << name;
            }
        }
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool makeDevice(const QString& path, unsigned major, unsigned minor) {
    return mknod(QFile::encodeName(path).constData(), S_IFCHR | 0666, makedev(major, minor)) == 0;
}

// What lies at the path, not following a link: "character device 1,7", "FIFO", "link to X".
QString kindAt(const QString& path) {
    struct stat info {};
    if (lstat(QFile::encodeName(path).constData(), &info) != 0) {
        return "nothing";
    }
    if (S_ISCHR(info.st_mode)) {
        return QString("character device %1,%2").arg(major(info.st_rdev)).arg(minor(info.st_rdev));
    }
    if (S_ISFIFO(info.st_mode)) {
        return "FIFO";
    }
    if (S_ISLNK(info.st_mode)) {
        return "link to " + QFile::symLinkTarget(path).section('/', -1);
    }
    if (S_ISDIR(info.st_mode)) {
        return "folder";
    }
    return S_ISREG(info.st_mode) ? "regular file" : "other";
}

// The one line a failed --pdf writes on stderr.
QString failureLine(const QString& pdf, const QString& cause) {
    return "taloren: --pdf " + pdf + ": " + cause + "\n";
}

} // namespace

class TestPdfOutput : public QObject {
    Q_OBJECT

private slots:
    void fullDiskLeavesTheOldFileOrNone_data();
    void fullDiskLeavesTheOldFileOrNone();
    void targetOtherThanARegularFileIsNeverReplaced_data();
    void targetOtherThanARegularFileIsNeverReplaced();
    void replacedFileKeepsItsOwnerAndMode_data();
    void replacedFileKeepsItsOwnerAndMode();
    void fileNameIsTakenAsTheBytesGiven();
    void standardOutputGetsTheSamePageAsAFile_data();
    void standardOutputGetsTheSamePageAsAFile();
    void standardOutputThatCannotTakeThePageIsAnError_data();
    void standardOutputThatCannotTakeThePageIsAnError();
};

void TestPdfOutput::fullDiskLeavesTheOldFileOrNone_data() {
    QTest::addColumn<QString>("limit"); // "tmpfs": a 64 KiB disk; "fsize": RLIMIT_FSIZE
    QTest::addColumn<int>("kibLeft");   // the room left on the disk, or the size limit
    QTest::addColumn<bool>("oldFile");
    QTest::addColumn<QStringList>("values");

    for (const QString limit : {"tmpfs", "fsize"}) {
        for (const int kibLeft : {4, 8, 12, 40}) {
            for (const bool oldFile : {false, true}) {
                for (const bool third : {false, true}) {
                    // The page is about 16 KiB; with 40 KiB it fits beside the old file.
                    if (kibLeft == 40 && !(oldFile && third)) {
                        continue;
                    }
                    QTest::addRow("%s, %d KiB, %s, %s entry", qPrintable(limit), kibLeft,
                                  oldFile ? "old file" : "new file", third ? "third" : "first")
                        << limit << kibLeft << oldFile << (third ? thirdEntry : workedExample);
                }
            }
        }
    }
}

void TestPdfOutput::fullDiskLeavesTheOldFileOrNone() {
    QFETCH(QString, limit);
    QFETCH(int, kibLeft);
    QFETCH(bool, oldFile);
    QFETCH(QStringList, values);

    QTemporaryDir top;
    QVERIFY(top.isValid());
    const QString disk = top.filePath("disk");
    // What the disk held after the run: the tmpfs is copied out before its namespace ends.
    const QString seen = limit == "tmpfs" ? top.filePath("seen") : disk;
    QVERIFY(QDir().mkdir(disk) && QDir().mkpath(seen));
    const QString pdf = disk + "/recipe.pdf";

    ProgramRun run;
    if (limit == "tmpfs") {
        if (geteuid() != 0 || QProcess::execute("unshare", {"-m", "true"}) != 0) {
            QSKIP("a tmpfs in a private mount namespace needs root and unshare -m");
        }
        // Mounted in a namespace of the run's own (unshare makes its mounts private) and filled
        // to the room asked for.
        const QString script =
            "set -e; disk=$1; left=$2; old=$3; seen=$4; shift 4\n"
            "mount -t tmpfs -o size=64k tmpfs \"$disk\"\n"
            "if [ \"$old\" = yes ]; then printf 'precious old content\\n' >\"$disk/recipe.pdf\"; "
            "fi\n"
            "avail=$(df -k --output=avail \"$disk\" | tail -n 1)\n"
            "dd if=/dev/zero of=\"$disk/fill\" bs=1k count=$((avail - left)) 2>/dev/null\n"
            "status=0; \"$@\" || status=$?\n"
            "rm \"$disk/fill\"; cp -a \"$disk/.\" \"$seen/\"; exit $status\n";
        run = runProgram(QStringList{"-m", "sh", "-c", script, "sh", disk, QString::number(kibLeft),
                                     oldFile ? "yes" : "no", seen, TALOREN_PROGRAM} +
                             values + QStringList{"--pdf", pdf},
                         {}, {}, QStandardPaths::findExecutable("unshare"));
    } else {
        if (oldFile) {
            writeFile(pdf, oldContent);
        }
        run = runProgram(
            QStringList{"--fsize=" + QString::number(kibLeft * 1024), "--", TALOREN_PROGRAM} +
                values + QStringList{"--pdf", pdf},
            {}, {}, QStandardPaths::findExecutable("prlimit"));
    }
    QVERIFY2(run.finished, "no answer");
    QCOMPARE(run.exitStatus, QProcess::NormalExit);
    QCOMPARE(run.out, QByteArray());
    const QString seenPdf = seen + "/recipe.pdf";

    if (kibLeft == 40) {
        QCOMPARE(QString::fromUtf8(run.err), QString());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(namesIn(seen), QStringList{"recipe.pdf"});
        QVERIFY(isPdfOfOnePage(seenPdf));
        return;
    }
    const QString cause = limit == "tmpfs" ? "no space left on the device"
                                           : "the file would grow beyond the size allowed";
    QCOMPARE(QString::fromUtf8(run.err), failureLine(pdf, "cannot write the file: " + cause));
    QCOMPARE(run.exitCode, 1);
    // The old file byte for byte, or none; no copy left beside it.
    QCOMPARE(namesIn(seen), oldFile ? QStringList{"recipe.pdf"} : QStringList{});
    if (oldFile) {
        QCOMPARE(contentOf(seenPdf), oldContent);
    }
}

void TestPdfOutput::targetOtherThanARegularFileIsNeverReplaced_data() {
    QTest::addColumn<QString>("target"); // what is made at the name given to --pdf
    QTest::addColumn<QString>("cause");  // after "cannot write the file: "; empty for success
    QTest::addColumn<QString>("kindAfter");

    QTest::newRow("copy of the null device: written through")
        << "null device" << QString() << "character device 1,3";
    QTest::newRow("copy of the full device: no space, stays a device")
        << "full device"
        << "no space left on the device"
        << "character device 1,7";
    QTest::newRow("FIFO with a reader: the reader gets the page") << "FIFO" << QString() << "FIFO";
    QTest::newRow("standard output by /proc/self/fd/1: a pipe gets the page")
        << "own standard output" << QString() << QString();
    QTest::newRow("link to a regular file: the file replaced, the link kept")
        << "link to a file" << QString() << "link to page.pdf";
    QTest::newRow("links in a loop: refused, both kept") << "link loop"
                                                         << "its symbolic links go round in a loop"
                                                         << "link to loop-b";
    QTest::newRow("link to nothing: refused, nothing made")
        << "dangling link"
        << "it is a symbolic link to a file that does not exist"
        << "link to nowhere.pdf";
    QTest::newRow("folder: refused") << "folder"
                                     << "it is a folder"
                                     << "folder";
}

void TestPdfOutput::targetOtherThanARegularFileIsNeverReplaced() {
    QFETCH(QString, target);
    QFETCH(QString, cause);
    QFETCH(QString, kindAfter);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QString pdf = folder.filePath("target");
    const QString linked = folder.filePath("page.pdf");
    if (target == "null device" || target == "full device") {
        if (!makeDevice(pdf, 1, target == "null device" ? 3 : 7)) {
            QSKIP("making a device copy (mknod) needs root");
        }
    } else if (target == "FIFO") {
        QCOMPARE(mkfifo(QFile::encodeName(pdf).constData(), 0600), 0);
    } else if (target == "own standard output") {
        pdf = "/proc/self/fd/1";
    } else if (target == "link to a file") {
        writeFile(linked, oldContent);
        QVERIFY(QFile::link("page.pdf", pdf));
    } else if (target == "link loop") {
        QVERIFY(QFile::link("loop-b", pdf));
        QVERIFY(QFile::link("target", folder.filePath("loop-b")));
    } else if (target == "dangling link") {
        QVERIFY(QFile::link("nowhere.pdf", pdf));
    } else if (target == "folder") {
        QVERIFY(QDir().mkdir(pdf));
    }
    const QStringList namesBefore = namesIn(folder.path());

    // A FIFO's reader, started first as a shell would; it ends when the writer closes.
    QProcess reader;
    if (target == "FIFO") {
        reader.start(QStandardPaths::findExecutable("cat"), {pdf});
        QVERIFY(reader.waitForStarted());
    }
    const ProgramRun run = runProgram(thirdEntry + QStringList{"--pdf", pdf});
    QVERIFY2(run.finished, "no answer");
    QCOMPARE(run.exitStatus, QProcess::NormalExit);
    if (target == "FIFO" && !reader.waitForFinished(10000)) {
        reader.kill();
        reader.waitForFinished();
    }

    if (cause.isEmpty()) {
        QCOMPARE(QString::fromUtf8(run.err), QString());
        QCOMPARE(run.exitCode, 0);
    } else {
        QCOMPARE(QString::fromUtf8(run.err), failureLine(pdf, "cannot write the file: " + cause));
        QCOMPARE(run.exitCode, 1);
    }
    // Nothing made beside the target, and the target what it was.
    QCOMPARE(namesIn(folder.path()), namesBefore);
    if (!kindAfter.isEmpty()) {
        QCOMPARE(kindAt(pdf), kindAfter);
    }

    // What took the page got all of it.
    QString written;
    if (target == "FIFO" || target == "own standard output") {
        written = folder.filePath("streamed.pdf");
        writeFile(written, target == "FIFO" ? reader.readAllStandardOutput() : run.out);
    } else if (target == "link to a file") {
        written = linked;
    }
    if (!written.isEmpty()) {
        QVERIFY(isPdfOfOnePage(written));
        QCOMPARE(pdfTextLines(written).value(0), QString("MES buffer recipe"));
    } else {
        QCOMPARE(run.out, QByteArray());
    }
}

void TestPdfOutput::replacedFileKeepsItsOwnerAndMode_data() {
    QTest::addColumn<bool>("othersFile"); // given to nobody:nogroup, which needs root
    QTest::addColumn<int>("mode");

    QTest::newRow("own file, readable by others but not the group") << false << 0604;
    QTest::newRow("another user's file, replaced by root") << true << 0640;
}

// The copy renamed over the file takes its owner and mode: root's run leaves another user's
// file theirs, and a file's mode is not that of a new one.
void TestPdfOutput::replacedFileKeepsItsOwnerAndMode() {
    QFETCH(bool, othersFile);
    QFETCH(int, mode);

    if (othersFile && geteuid() != 0) {
        QSKIP("giving a file to another user needs root");
    }
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString pdf = folder.filePath("recipe.pdf");
    writeFile(pdf, oldContent);
    const QByteArray name = QFile::encodeName(pdf);
    struct stat before {};
    QCOMPARE(stat(name.constData(), &before), 0);
    if (othersFile) {
        constexpr uid_t nobody = 65534;
        constexpr gid_t nogroup = 65534;
        QCOMPARE(chown(name.constData(), nobody, nogroup), 0);
        before.st_uid = nobody;
        before.st_gid = nogroup;
    }
    QCOMPARE(chmod(name.constData(), mode_t(mode)), 0);

    const ProgramRun run = runProgram(thirdEntry + QStringList{"--pdf", pdf});
    QCOMPARE(QString::fromUtf8(run.err), QString());
    QCOMPARE(run.exitCode, 0);
    QVERIFY(isPdfOfOnePage(pdf));
    struct stat after {};
    QCOMPARE(stat(name.constData(), &after), 0);
    QVERIFY(after.st_ino != before.st_ino); // replaced, not written over
    QCOMPARE(after.st_uid, before.st_uid);
    QCOMPARE(after.st_gid, before.st_gid);
    QCOMPARE(int(after.st_mode & 07777), mode);
}

// QProcess passes its arguments as UTF-8; the shell's printf makes the bytes. Two names that
// differ in a byte that is no UTF-8 are two files, each of exactly that name, and the message
// about one shows it escaped.
void TestPdfOutput::fileNameIsTakenAsTheBytesGiven() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString script = "pdf=$(printf \"$1\"); shift; exec \"$0\" \"$@\" --pdf \"$pdf\"";
    for (const QString name : {"a\\351.pdf", "a\\377.pdf"}) {
        const ProgramRun run =
            runThroughShell(script, QStringList{folder.filePath(name)} + thirdEntry);
        QCOMPARE(QString::fromUtf8(run.err), QString());
        QCOMPARE(run.exitCode, 0);
    }
    const QList<QByteArray> names = rawNamesIn(folder.path());
    // QTemporaryDir removes by QString names, which cannot hold these.
    for (const QByteArray& name : names) {
        unlink((QFile::encodeName(folder.path()) + '/' + name).constData());
    }
    QCOMPARE(names, (QList<QByteArray>{"a\xe9.pdf", "a\xff.pdf"}));

    const QString missing = folder.filePath("missing");
    const ProgramRun run =
        runThroughShell(script, QStringList{missing + "/b\\351\\033.pdf"} + thirdEntry);
    QCOMPARE(QString::fromUtf8(run.err),
             failureLine(missing + "/b\\xe9\\x1b.pdf",
                         "cannot write the file: its folder does not exist"));
    QCOMPARE(run.exitCode, 1);
}

void TestPdfOutput::standardOutputGetsTheSamePageAsAFile_data() {
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("title"); // the printed job's name

    QTest::newRow("third entry") << thirdEntry << "MES buffer recipe";
    QTest::newRow("first entry") << workedExample << "Bis-tris buffer recipe";
    QTest::newRow("by name") << QStringList{"--ph",     "7",  "--concentration", "20",
                                            "--volume", "13", "--buffer",        "pipes"}
                             << "PIPES buffer recipe";
}

void TestPdfOutput::standardOutputGetsTheSamePageAsAFile() {
    QFETCH(QStringList, values);
    QFETCH(QString, title);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString file = folder.filePath("file.pdf");
    const ProgramRun toFile = runProgram(values + QStringList{"--pdf", file});
    QCOMPARE(toFile.exitCode, 0);

    const ProgramRun toStdout = runToStandardOutput(folder.filePath("cwd"), values);
    QCOMPARE(QString::fromUtf8(toStdout.err), QString());
    QCOMPARE(toStdout.exitCode, 0);
    QCOMPARE(namesIn(folder.filePath("cwd")), QStringList{});
    const QString streamed = folder.filePath("streamed.pdf");
    writeFile(streamed, toStdout.out);

    QVERIFY(isPdfOfOnePage(streamed));
    QCOMPARE(pdfTextLines(streamed), pdfTextLines(file));
    QCOMPARE(pdfTextLines(streamed).value(0), title);
    QCOMPARE(pdfInfo(file, "Title"), title);
    QCOMPARE(pdfInfo(streamed, "Title"), title);
}

void TestPdfOutput::standardOutputThatCannotTakeThePageIsAnError_data() {
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("cause");

    QTest::newRow("a copy of the full device") << "full device"
                                               << "no space left on the device";
    QTest::newRow("closed") << "closed"
                            << "it is not open for writing";
}

void TestPdfOutput::standardOutputThatCannotTakeThePageIsAnError() {
    QFETCH(QString, output);
    QFETCH(QString, cause);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString cwd = folder.filePath("cwd");
    ProgramRun run;
    if (output == "full device") {
        const QString full = folder.filePath("full");
        if (!makeDevice(full, 1, 7)) {
            QSKIP("making a device copy (mknod) needs root");
        }
        run = runToStandardOutput(cwd, thirdEntry, {}, full);
    } else {
        run = runToStandardOutput(cwd, thirdEntry, ">&-");
    }
    QVERIFY2(run.finished, "no answer");
    QCOMPARE(run.exitStatus, QProcess::NormalExit);
    QCOMPARE(QString::fromUtf8(run.err),
             failureLine("-", "cannot write to standard output: " + cause));
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(namesIn(cwd), QStringList{});
}

QTEST_GUILESS_MAIN(TestPdfOutput)
#include "tst_pdf_output.moc"
