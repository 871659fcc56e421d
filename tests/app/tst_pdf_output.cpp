// Where the built program's --pdf puts the page: a file replaced whole or left as it was when
// the disk is full or the file size limit is reached, nothing left beside it, even after a
// signal; a file keeping its owner, mode, ACL, attributes and links, by a rename where that
// keeps them and else in place, as root and as another user; the program's own descriptors,
// devices and FIFOs written through in place, never replaced, and links followed but never
// replaced; the name taken as the bytes given; "-" for standard output; the PDF titled as the
// print job; the messages naming the true cause.
// Devices are copies made with mknod in a temporary folder and full disks a small tmpfs in a
// private mount namespace, so nothing of the machine's own is touched.
#include "tests/support/files_on_disk.h"
#include "tests/support/pdf_text.h"
#include "tests/support/program_run.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <dirent.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using TestSupport::contentOf;
using TestSupport::namesIn;
using TestSupport::pdfTextLines;
using TestSupport::ProgramRun;
using TestSupport::runProgram;
using TestSupport::writeFile;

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

// Whether the run can switch to nobody:nogroup and mount a tmpfs of its own.
bool canRunAsAnotherUserOnATmpfs() {
    return geteuid() == 0 && QProcess::execute("unshare", {"-m", "true"}) == 0 &&
           !QStandardPaths::findExecutable("setpriv").isEmpty();
}

// Whether the user nobody can run the program and read its window's module. A build in a folder
// only its owner may enter (a package build in a private temporary folder or home) cannot be
// run as another user, so those rows have nothing to test there.
bool programReachableByNobody() {
    const QString module =
        QFileInfo(QStringLiteral(TALOREN_PROGRAM)).dir().filePath("taloren-gui.so");
    return QProcess::execute("setpriv",
                             {"--reuid=nobody", "--regid=nogroup", "--clear-groups", "--", "test",
                              "-x", TALOREN_PROGRAM, "-a", "-r", module}) == 0;
}

// A folder the user nobody can pass through: QTemporaryDir makes its folders for their owner
// alone.
void openToOthers(const QString& folder) {
    QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                              QFile::ReadOther | QFile::ExeOther));
}

// The target matrix's run, in a private mount namespace on a tmpfs: "$1" the test's folder,
// "$2" the target's kind, "$3" the user (root or nobody), "$4" the KiB left on the disk (0:
// plenty), then the program and its values. The target is folder/recipe.pdf, made here with
// the old content and what the kind gives it; its state (owner, group, mode, links, ACL and
// every extended attribute) is written to state-before and state-after, the folder's names to
// names-before and names-after, its inode to inode-before and inode-after, stderr to err, and
// the file itself copied out as after.bin.
const char* const targetMatrixScript = R"(set -e
top=$1; kind=$2; user=$3; left=$4; shift 4
disk=$top/disk; dir=$disk/folder; target=$dir/recipe.pdf
if [ "$left" = 0 ]; then size=4m; else size=64k; fi
mount -t tmpfs -o size=$size,mode=0755 tmpfs "$disk"
mkdir "$dir"
printf 'precious old content\n' >"$target"
if [ "$user" = nobody ]; then chown nobody:nogroup "$dir" "$target"; fi
case $kind in
write-protected) chmod 0444 "$target" ;;
acl) setfacl -m u:daemon:rw "$target" ;;
xattr) setfattr -n user.origin -v 'weighed by hand' "$target" ;;
hard-linked) ln "$target" "$dir/other-name" ;;
unwritable-folder) chmod 0555 "$dir" ;;
sticky-folder) chown root:root "$dir"; chmod 1777 "$dir"
    chown daemon:daemon "$target"; chmod 0666 "$target" ;;
esac
state() {
    (cd "$dir" && stat -c '%u:%g %a links=%h' recipe.pdf && getfacl -cp recipe.pdf &&
        getfattr -d -m - --absolute-names recipe.pdf) >"$top/state-$1"
    stat -c %i "$target" >"$top/inode-$1"; ls -A "$dir" >"$top/names-$1"
}
state before
avail=$(df -k --output=avail "$disk" | tail -n 1)
if [ "$left" != 0 ]; then
    dd if=/dev/zero of="$disk/fill" bs=1k count=$((avail - left)) 2>/dev/null
fi
as_user() {
    if [ "$user" = root ]; then "$@"; else setpriv --reuid=nobody --regid=nogroup \
        --clear-groups -- "$@"; fi
}
status=0
case $kind in
stdout-truncated) as_user "$@" --pdf /dev/stdout >"$target" 2>"$top/err" || status=$? ;;
stdout-appended) as_user "$@" --pdf /dev/stdout >>"$target" 2>"$top/err" || status=$? ;;
dev-fd) as_user "$@" --pdf /dev/fd/7 7>>"$target" 2>"$top/err" || status=$? ;;
proc-self-fd) as_user "$@" --pdf /proc/self/fd/8 8>>"$target" 2>"$top/err" || status=$? ;;
*) as_user "$@" --pdf "$target" 2>"$top/err" || status=$? ;;
esac
rm -f "$disk/fill"
state after
cp "$target" "$top/after.bin"
exit $status
)";

// A --pdf run whose flushes to the disk are slow (each fsync held 2 s by strace), disturbed
// during the first one: "$1" the test's folder, "$2" the signal to send, or "move" to rename
// the folder and make a new one under its name, "$3" yes for an old file, then the program and
// its values. The target is folder/recipe.pdf. The program runs in the foreground, since a
// background job of the shell starts with SIGINT ignored; it notes its pid before it starts.
const char* const slowDiskScript = R"sh(set -e
top=$1; action=$2; old=$3; shift 3
dir=$top/folder; mkdir "$dir"
if [ "$old" = yes ]; then printf 'precious old content\n' >"$dir/recipe.pdf"; fi
(
    tries=0
    until grep -q 'fsync(' "$top/trace" 2>/dev/null; do
        tries=$((tries + 1)); [ $tries -lt 600 ] || exit 0; sleep 0.05
    done
    if [ "$action" = move ]; then
        mv "$dir" "$top/moved"; mkdir "$dir"
    else
        kill -s "$action" "$(cat "$top/pid")"
    fi
) &
# LeakSanitizer cannot work under ptrace; the other runs check for leaks.
ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0; export ASAN_OPTIONS
status=0
strace -f -o "$top/trace" -e trace=fsync -e inject=fsync:delay_enter=2000000 -- \
    sh -c 'echo $$ >"$0/pid"; exec "$@" 2>"$0/err"' "$top" "$@" --pdf "$dir/recipe.pdf" \
    2>"$top/strace-err" || status=$?
wait
grep -q 'fsync(' "$top/trace" || exit 99
exit $status
)sh";

// Every name in the folder and below, hidden ones too, relative to it.
QStringList namesBelow(const QString& folder) {
    QStringList names;
    QDirIterator found(folder,
                       QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDirIterator::Subdirectories);
    while (found.hasNext()) {
        names << QDir(folder).relativeFilePath(found.next());
    }
    names.sort();
    return names;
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
    void targetKeepsAllItHad_data();
    void targetKeepsAllItHad();
    void signalDuringTheWriteLeavesNoCopy_data();
    void signalDuringTheWriteLeavesNoCopy();
    void messageNamesTheTrueCause_data();
    void messageNamesTheTrueCause();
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

void TestPdfOutput::targetKeepsAllItHad_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("user");
    QTest::addColumn<int>("kibLeft"); // 0: plenty
    // After "cannot write the file: " when the page fits; a full disk says "no space left on the
    // device" and, in place, this way in brackets.
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("inPlace"); // why a file is written in place; empty for a rename
    QTest::addColumn<bool>("stream");     // written through the descriptor the shell opened

    struct Target {
        const char* kind;
        const char* refusedTo; // the user the target is refused to
        const char* inPlaceFor;
        const char* inPlace;
        bool stream;
    };
    // A rename keeps owner, mode, ACL and extended attributes wherever the copy can take them;
    // root may give the copy any owner and write any file.
    const Target targets[] = {
        {"own file", "", "", "", false},
        {"write-protected", "nobody", "", "", false},
        {"acl", "", "", "", false},
        {"xattr", "", "", "", false},
        {"hard-linked", "", "both", "a copy would lose its hard links", false},
        {"unwritable-folder", "", "nobody", "its folder takes no copy (permission denied)", false},
        {"sticky-folder", "", "nobody", "a copy would lose its owner", false},
        {"stdout-truncated", "", "", "", true},
        {"stdout-appended", "", "", "", true},
        {"dev-fd", "", "", "", true},
        {"proc-self-fd", "", "", "", true},
    };
    for (const Target& target : targets) {
        for (const QString user : {"root", "nobody"}) {
            for (const int kibLeft : {0, 4, 8, 12}) {
                const bool inPlace =
                    QString(target.inPlaceFor) == "both" || user == target.inPlaceFor;
                QTest::addRow("%s, as %s, %s", target.kind, qPrintable(user),
                              kibLeft == 0 ? "plenty of space"
                                           : qPrintable(QString("%1 KiB left").arg(kibLeft)))
                    << QString(target.kind) << user << kibLeft
                    << (user == target.refusedTo ? "permission denied" : "")
                    << (inPlace ? target.inPlace : "") << target.stream;
            }
        }
    }
}

// Whatever way the page goes in, the file keeps its owner, group, mode, ACL, extended
// attributes and links, and a failure leaves its old content; a name of the program's own
// descriptor writes where the shell opened it (">>" keeps what was there). The page (about 16
// KiB) never fits in 12 KiB, beside the old file or over it.
void TestPdfOutput::targetKeepsAllItHad() {
    QFETCH(QString, kind);
    QFETCH(QString, user);
    QFETCH(int, kibLeft);
    QFETCH(QString, refusal);
    QFETCH(QString, inPlace);
    QFETCH(bool, stream);

    if (!canRunAsAnotherUserOnATmpfs()) {
        QSKIP("a tmpfs of its own and another user need root, unshare -m and setpriv");
    }
    if (user == "nobody" && !programReachableByNobody()) {
        QSKIP("the user nobody cannot reach the built program (its folder is private)");
    }
    for (const char* tool : {"setfacl", "getfacl", "setfattr", "getfattr"}) {
        QVERIFY2(!QStandardPaths::findExecutable(tool).isEmpty(), tool);
    }
    QTemporaryDir top;
    QVERIFY(top.isValid());
    openToOthers(top.path());
    QVERIFY(QDir().mkdir(top.filePath("disk")));
    const ProgramRun run =
        runProgram(QStringList{"-m", "sh", "-c", targetMatrixScript, "sh", top.path(), kind, user,
                               QString::number(kibLeft), TALOREN_PROGRAM} +
                       thirdEntry,
                   {}, {}, QStandardPaths::findExecutable("unshare"));
    QVERIFY2(run.finished, "no answer");
    QCOMPARE(run.exitStatus, QProcess::NormalExit);
    QCOMPARE(QString::fromUtf8(run.err), QString());
    const auto seen = [&top](const QString& name) { return contentOf(top.filePath(name)); };

    // The file's owner, group, mode, links, ACL and attributes, and the folder's names.
    QCOMPARE(QString::fromUtf8(seen("state-after")), QString::fromUtf8(seen("state-before")));
    QCOMPARE(QString::fromUtf8(seen("names-after")), QString::fromUtf8(seen("names-before")));
    const QByteArray after = seen("after.bin");
    const QString pdfName = kind == "stdout-truncated" || kind == "stdout-appended" ? "/dev/stdout"
                            : kind == "dev-fd"                                      ? "/dev/fd/7"
                            : kind == "proc-self-fd" ? "/proc/self/fd/8"
                                                     : top.filePath("disk/folder/recipe.pdf");
    const QString err = QString::fromUtf8(seen("err"));
    if (stream) {
        // The very file the shell opened, never one put in its place.
        QCOMPARE(seen("inode-after"), seen("inode-before"));
        const QByteArray kept = kind == "stdout-truncated" ? QByteArray() : oldContent;
        QVERIFY2(after.startsWith(kept), after.left(64).constData());
        const QString streamed = top.filePath("streamed.pdf");
        writeFile(streamed, after.mid(kept.size()));
        if (kibLeft == 0) {
            QCOMPARE(err, QString());
            QCOMPARE(run.exitCode, 0);
            QVERIFY(isPdfOfOnePage(streamed));
        } else {
            QCOMPARE(err, failureLine(pdfName, "cannot write the file: no space left on the "
                                               "device"));
            QCOMPARE(run.exitCode, 1);
        }
        return;
    }
    QString cause = refusal;
    if (cause.isEmpty() && kibLeft != 0) {
        cause = "no space left on the device";
        if (!inPlace.isEmpty()) {
            cause += " (written in place, as " + inPlace + "; the file is left as it was)";
        }
    }
    if (cause.isEmpty()) {
        QCOMPARE(err, QString());
        QCOMPARE(run.exitCode, 0);
        const QString written = top.filePath("written.pdf");
        writeFile(written, after);
        QVERIFY(isPdfOfOnePage(written));
        QCOMPARE(pdfTextLines(written).value(0), QString("MES buffer recipe"));
    } else {
        QCOMPARE(err, failureLine(pdfName, "cannot write the file: " + cause));
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(after, oldContent);
    }
    // Written in place: the same file, so that every other name of it has the page too.
    if (!inPlace.isEmpty()) {
        QCOMPARE(seen("inode-after"), seen("inode-before"));
    }
}

void TestPdfOutput::signalDuringTheWriteLeavesNoCopy_data() {
    QTest::addColumn<QString>("action"); // a signal's name, or "move"
    QTest::addColumn<bool>("oldFile");

    for (const bool oldFile : {true, false}) {
        const char* file = oldFile ? "old file" : "new file";
        for (const char* signal : {"TERM", "INT", "HUP", "KILL"}) {
            QTest::addRow("SIG%s while the page is flushed, %s", signal, file) << signal << oldFile;
        }
        QTest::addRow("folder renamed and made again while the page is flushed, %s", file)
            << "move" << oldFile;
    }
}

// Slow media: the page's copy has no name until it is complete, so a signal that ends the
// program, even SIGKILL, leaves the old file and nothing beside it; a folder renamed meanwhile
// still gets the page, since every step is taken in the folder first opened, and the new folder
// of the old name stays empty.
void TestPdfOutput::signalDuringTheWriteLeavesNoCopy() {
    QFETCH(QString, action);
    QFETCH(bool, oldFile);

    const QString strace = QStandardPaths::findExecutable("strace");
    QVERIFY2(!strace.isEmpty(), "strace is a build dependency of the tests");
    if (QProcess::execute(strace, {"-o", "/dev/null", "true"}) != 0) {
        QSKIP("strace cannot trace here (ptrace is not allowed)");
    }
    QTemporaryDir top;
    QVERIFY(top.isValid());
    const ProgramRun run = runProgram(QStringList{"-c", slowDiskScript, "sh", top.path(), action,
                                                  oldFile ? "yes" : "no", TALOREN_PROGRAM} +
                                          thirdEntry,
                                      {}, {}, QStandardPaths::findExecutable("sh"), 60000);
    QVERIFY2(run.finished, "no answer");
    QCOMPARE(run.exitStatus, QProcess::NormalExit);
    QVERIFY2(run.exitCode != 99, "the program never flushed the page");
    const QString err = QString::fromUtf8(contentOf(top.filePath("err")));
    const QStringList old = oldFile ? QStringList{"recipe.pdf"} : QStringList{};

    if (action == "move") {
        QCOMPARE(err, QString());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(namesBelow(top.filePath("folder")), QStringList{});
        QCOMPARE(namesBelow(top.filePath("moved")), QStringList{"recipe.pdf"});
        QVERIFY(isPdfOfOnePage(top.filePath("moved/recipe.pdf")));
        return;
    }
    // Ended by the signal, as the shell sees it through strace (128 + its number).
    QVERIFY2(run.exitCode > 128,
             qPrintable(QString::number(run.exitCode) + ": " + QString::fromUtf8(run.err)));
    QCOMPARE(err, QString());
    QCOMPARE(namesBelow(top.filePath("folder")), old);
    if (oldFile) {
        QCOMPARE(contentOf(top.filePath("folder/recipe.pdf")), oldContent);
    }
}

void TestPdfOutput::messageNamesTheTrueCause_data() {
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("pdf"); // relative to the test's folder, or absolute
    QTest::addColumn<QString>("cause");

    QTest::newRow("new file in a folder the user may not write")
        << "read-only folder"
        << "folder/recipe.pdf"
        << "cannot write the file: its folder: permission denied";
    QTest::newRow("write-protected file of the user's own")
        << "write-protected file"
        << "folder/recipe.pdf"
        << "cannot write the file: permission denied";
    QTest::newRow("descriptor name of a descriptor that is not open")
        << ""
        << "/proc/self/fd/9"
        << "cannot write the file: it names descriptor 9, which is not open";
    QTest::newRow("/dev/fd name of a descriptor that is not open")
        << ""
        << "/dev/fd/9"
        << "cannot write the file: it names descriptor 9, which is not open";
}

// As the user nobody, for whom permission bits count.
void TestPdfOutput::messageNamesTheTrueCause() {
    QFETCH(QString, setting);
    QFETCH(QString, pdf);
    QFETCH(QString, cause);

    if (geteuid() != 0 || QStandardPaths::findExecutable("setpriv").isEmpty()) {
        QSKIP("running as another user needs root and setpriv");
    }
    if (!programReachableByNobody()) {
        QSKIP("the user nobody cannot reach the built program (its folder is private)");
    }
    QTemporaryDir top;
    QVERIFY(top.isValid());
    openToOthers(top.path());
    const QString folder = top.filePath("folder");
    QVERIFY(QDir().mkdir(folder));
    if (setting == "write-protected file") {
        writeFile(folder + "/recipe.pdf", oldContent);
        QCOMPARE(chmod(QFile::encodeName(folder + "/recipe.pdf").constData(), 0444), 0);
    }
    const QByteArray folderName = QFile::encodeName(folder);
    QCOMPARE(chown(folderName.constData(), 65534, 65534), 0);
    if (!setting.isEmpty()) {
        QCOMPARE(chown(QFile::encodeName(folder + "/recipe.pdf").constData(), 65534, 65534),
                 setting == "write-protected file" ? 0 : -1);
    }
    if (setting == "read-only folder") {
        QCOMPARE(chmod(folderName.constData(), 0555), 0);
    }
    const QStringList namesBefore = namesIn(folder);
    const QString target = pdf.startsWith('/') ? pdf : top.filePath(pdf);
    // Descriptor 9 closed for certain, whatever the test runner left open.
    const ProgramRun run =
        runProgram(QStringList{"--reuid=nobody", "--regid=nogroup", "--clear-groups", "--", "sh",
                               "-c", "exec 9>&-; exec \"$@\"", "sh", TALOREN_PROGRAM} +
                       thirdEntry + QStringList{"--pdf", target},
                   {}, {}, QStandardPaths::findExecutable("setpriv"));
    QVERIFY2(run.finished, "no answer");
    QCOMPARE(QString::fromUtf8(run.err), failureLine(target, cause));
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(namesIn(folder), namesBefore);
    if (setting == "write-protected file") {
        QCOMPARE(contentOf(folder + "/recipe.pdf"), oldContent);
    }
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
