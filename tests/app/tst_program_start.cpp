// The built program answers its command line and a missing display without a window: the exit
// status, what it writes where, and that it never dies of a signal (no abort, no core dump);
// a display that accepts and never answers is given up in time, and where Qt (at the user's
// asking) or a library ends the start with a signal, what was held comes out first.
// Qt's own options must still reach Qt.
#include "tests/support/program_run.h"
#include "tests/support/stoppable_x_server.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <optional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using TestSupport::ProgramRun;
using TestSupport::runProgram;
using TestSupport::StoppableXServer;

namespace {

// How long an answer may take; a program still running then has opened its window.
constexpr int answerMs = 20000;

// The whole of `text` is `expected`, or starts with it where it ends in "...".
bool matches(const QString& text, const QString& expected) {
    return expected.endsWith("...") ? text.startsWith(expected.chopped(3)) : text == expected;
}

const QStringList workedExample{"--ph", "6.5", "--concentration", "50", "--volume", "100"};

// The program run by the shell, which first carries out `redirection` (as in "cd DIR" or
// ">&-"); the program's arguments follow.
ProgramRun runThroughShell(const QString& redirection, const QStringList& arguments,
                           const QString& program = QStringLiteral(TALOREN_PROGRAM)) {
    return runProgram(QStringList{"-c", redirection + R"( && exec "$0" "$@")", program} + arguments,
                      {}, {}, QStringLiteral("/bin/sh"), answerMs);
}

// A TCP port of the loopback interface where an X server of display N would listen (6000 + N),
// which accepts connections (the kernel does, into its queue) and never says a word.
class SilentListener {
public:
    ~SilentListener() {
        if (socket_ != -1) {
            ::close(socket_);
        }
    }

    // The display number whose port it holds, or -1.
    int start() {
        for (int display = 300; display < 400; ++display) {
            socket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            if (socket_ == -1) {
                return -1;
            }
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_port = htons(quint16(6000 + display));
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (::bind(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
                ::listen(socket_, 16) == 0) {
                return display;
            }
            ::close(socket_);
            socket_ = -1;
        }
        return -1;
    }

private:
    int socket_ = -1;
};

// A display number no X server has here (for a while at least).
int unusedDisplay() {
    int display = 4711;
    while (QFile::exists(QString("/tmp/.X11-unix/X%1").arg(display)) ||
           QFile::exists(QString("/tmp/.X%1-lock").arg(display))) {
        ++display;
    }
    return display;
}

// The file of the library `name` that Qt's X11 plugin loads, as the loader finds it.
QString libraryOfTheX11Plugin(const QString& name) {
    QProcess ldd;
    ldd.start(QStringLiteral("ldd"), {QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                                      QStringLiteral("/platforms/libqxcb.so")});
    if (!ldd.waitForFinished(10000)) {
        return {};
    }
    const QRegularExpressionMatch found =
        QRegularExpression("^\\s*" + QRegularExpression::escape(name) + " => (\\S+)",
                           QRegularExpression::MultilineOption)
            .match(QString::fromLocal8Bit(ldd.readAllStandardOutput()));
    return found.hasMatch() ? QFileInfo(found.captured(1)).canonicalFilePath() : QString();
}

// The program run in a mount namespace of its own where `library` is an empty file (bind-mounted
// over it there alone); empty where no namespace can be made (not root).
std::optional<ProgramRun> runWithEmptyLibrary(const QString& library, const QStringList& arguments,
                                              const QStringList& environment,
                                              const QString& emptyFile) {
    if (QProcess::execute(QStringLiteral("unshare"), {"-m", "true"}) != 0) {
        return std::nullopt;
    }
    return runProgram(QStringList{"-m", "/bin/sh", "-c",
                                  R"(mount --bind "$1" "$2" && shift 2 && exec "$@")", "sh",
                                  emptyFile, library, QStringLiteral(TALOREN_PROGRAM)} +
                          arguments,
                      environment, {}, QStringLiteral("unshare"), answerMs);
}

} // namespace

class TestProgramStart : public QObject {
    Q_OBJECT

private slots:
    void answersWithoutAWindow_data();
    void answersWithoutAWindow();
    void startFailureIsOneLine_data();
    void startFailureIsOneLine();
    void startsOnAPlatformThatNeedsNoDisplay_data();
    void startsOnAPlatformThatNeedsNoDisplay();
    void refusalShowsTheArgumentsBytesEscaped();
    void answerThatCannotBeWrittenFails_data();
    void answerThatCannotBeWrittenFails();
    void damagedModuleIsNamedNotLoaded_data();
    void damagedModuleIsNamedNotLoaded();
    void unreadableModuleIsNamedAsSuch_data();
    void unreadableModuleIsNamedAsSuch();
    void noLibraryIsLoadedFromTheCurrentFolder_data();
    void noLibraryIsLoadedFromTheCurrentFolder();
    void silentXServerIsNamedInTime_data();
    void silentXServerIsNamedInTime();
    void unloadablePluginIsNamedWithTheLoadersReason_data();
    void unloadablePluginIsNamedWithTheLoadersReason();
    void diagnosticsAskedForFollowTheLine_data();
    void diagnosticsAskedForFollowTheLine();
    void deathDuringTheStartShowsWhatWasHeld_data();
    void deathDuringTheStartShowsWhatWasHeld();
};

void TestProgramStart::answersWithoutAWindow_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out"); // the whole of stdout, or its start when it ends in "..."
    QTest::addColumn<QString>("err"); // the same

    const QString hint = "Try 'taloren --help' for more information.\n";
    QTest::newRow("version") << QStringList{"--version"} << QStringList{} << 0
                             << "taloren " TALOREN_VERSION "\n"
                             << "";
    QTest::newRow("help") << QStringList{"--help"} << QStringList{} << 0
                          << "Usage: taloren [OPTION]...\n..."
                          << "";
    // A display that is there changes nothing: the answer still comes without a window.
    QTest::newRow("version with a display")
        << QStringList{"--version"} << QStringList{"DISPLAY=:4711"} << 0
        << "taloren " TALOREN_VERSION "\n"
        << "";
    QTest::newRow("unknown option") << QStringList{"--frobnicate"} << QStringList{} << 2 << ""
                                    << "taloren: unknown option '--frobnicate'\n" + hint;
    QTest::newRow("Qt option without its value")
        << QStringList{"-platform"} << QStringList{} << 2 << ""
        << "taloren: option '-platform' requires a value\n" + hint;
    QTest::newRow("no display") << QStringList{} << QStringList{} << 1 << ""
                                << "taloren: cannot open a display: DISPLAY and WAYLAND_DISPLAY "
                                   "are not set\n";
    QTest::newRow("xcb asked for, no DISPLAY")
        << QStringList{"-platform", "xcb"} << QStringList{"QT_QPA_PLATFORM=offscreen"} << 1 << ""
        << "taloren: cannot open a display: DISPLAY is not set\n";
    // Named, but no X server behind it: Qt itself finds out, and would abort.
    QTest::newRow("display that does not answer")
        << QStringList{} << QStringList{"DISPLAY=:4711"} << 1 << ""
        << "taloren: cannot open a display: DISPLAY ':4711' does not answer\n";
    // A terminal shown the message runs no control sequence from the environment.
    QTest::newRow("display name with a control sequence")
        << QStringList{} << QStringList{"DISPLAY=:4711\x1b]0;owned\x07"} << 1 << ""
        << "taloren: cannot open a display: DISPLAY ':4711\\x1b]0;owned\\x07' does not answer\n";
    // The display named is the one Qt was to open. (An absolute WAYLAND_DISPLAY needs no
    // XDG_RUNTIME_DIR.)
    QTest::newRow("-display that does not answer")
        << QStringList{"-display", ":4712"} << QStringList{"DISPLAY=:4711"} << 1 << ""
        << "taloren: cannot open a display: -display ':4712' does not answer\n";
    QTest::newRow("wayland asked for, no compositor")
        << QStringList{}
        << QStringList{"QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=/nonexistent/wayland-9",
                       "DISPLAY=:4711"}
        << 1 << ""
        << "taloren: cannot open a display: WAYLAND_DISPLAY '/nonexistent/wayland-9' does not "
           "answer\n";
    // Beside X11 the program tries X11 first, then Wayland.
    QTest::newRow("Wayland and X11 session, neither answers")
        << QStringList{} << QStringList{"WAYLAND_DISPLAY=/nonexistent/wayland-9", "DISPLAY=:4711"}
        << 1 << ""
        << "taloren: cannot open a display: DISPLAY ':4711' does not answer, nor does "
           "WAYLAND_DISPLAY '/nonexistent/wayland-9'\n";
    QTest::newRow("Wayland alone, no compositor")
        << QStringList{} << QStringList{"WAYLAND_DISPLAY=/nonexistent/wayland-9"} << 1 << ""
        << "taloren: cannot open a display: WAYLAND_DISPLAY '/nonexistent/wayland-9' does not "
           "answer\n";
}

void TestProgramStart::answersWithoutAWindow() {
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);

    const ProgramRun run =
        runProgram(arguments, environment, {}, QStringLiteral(TALOREN_PROGRAM), answerMs);
    QVERIFY2(run.finished, "the program opened a window instead of answering");
    QCOMPARE(run.exitStatus, QProcess::NormalExit);
    QCOMPARE(run.exitCode, exitCode);
    const QString runOut = QString::fromUtf8(run.out);
    const QString runErr = QString::fromUtf8(run.err);
    QVERIFY2(matches(runOut, out), qPrintable(runOut));
    QVERIFY2(matches(runErr, err), qPrintable(runErr));
}

void TestProgramStart::startFailureIsOneLine_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment"); // FOLDER stands for a folder of the test's own
    QTest::addColumn<QString>("err");             // the whole line, or its start before "..."

    // Qt lists the plugins installed here; they differ from one machine to the next.
    QTest::newRow("QT_QPA_PLATFORM names no plugin")
        << QStringList{} << QStringList{"QT_QPA_PLATFORM=nosuchplugin", "DISPLAY=:4711"}
        << "taloren: cannot start: no platform plugin 'nosuchplugin'; installed: ...";
    QTest::newRow("-platform names no plugin")
        << QStringList{"-platform", "nosuch"} << QStringList{"DISPLAY=:4711"}
        << "taloren: cannot start: no platform plugin 'nosuch'; installed: ...";
    // Qt's own message names the plugin (in lower case); a terminal runs none of its bytes.
    QTest::newRow("plugin name with a control sequence")
        << QStringList{"-platform", "bogus\x1b[2J\x1b[31mFAKE"} << QStringList{}
        << "taloren: cannot start: no platform plugin 'bogus\\x1b[2j\\x1b[31mfake'; installed: "
           "...";
    // The platform starts, but without a screen Qt would abort at the first window.
    QTest::newRow("-platform linuxfb without a framebuffer")
        << QStringList{"-platform", "linuxfb:fb=/nonexistent/fb0"} << QStringList{}
        << "taloren: cannot start on the platform 'linuxfb:fb=/nonexistent/fb0': no screens "
           "available";
    QTest::newRow("QT_QPA_PLATFORM=linuxfb without a framebuffer")
        << QStringList{} << QStringList{"QT_QPA_PLATFORM=linuxfb:fb=/nonexistent/fb0"}
        << "taloren: cannot start on the platform 'linuxfb:fb=/nonexistent/fb0': no screens "
           "available";
    // Its fatal message alone, from the plugin; the device named is none of the machine's.
    QTest::newRow("eglfs without its DRM device")
        << QStringList{"-platform", "eglfs"}
        << QStringList{"QT_QPA_EGLFS_INTEGRATION=eglfs_kms",
                       "QT_QPA_EGLFS_KMS_CONFIG=FOLDER/kms.json"}
        << "taloren: cannot start on the platform 'eglfs': Could not open DRM device";
    // libwayland writes its complaint to stderr itself.
    QTest::newRow("Wayland without XDG_RUNTIME_DIR")
        << QStringList{} << QStringList{"WAYLAND_DISPLAY=wayland-7"}
        << "taloren: cannot open a display: WAYLAND_DISPLAY 'wayland-7' does not answer "
           "(error: XDG_RUNTIME_DIR ...";
}

// One line on stderr and status 1, never Qt's page of advice or an abort.
void TestProgramStart::startFailureIsOneLine() {
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(QString, err);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QFile kmsConfig(folder.filePath("kms.json"));
    QVERIFY(kmsConfig.open(QIODevice::WriteOnly));
    kmsConfig.write(R"({"device": "/nonexistent/dri/card0"})");
    kmsConfig.close();
    environment.replaceInStrings("FOLDER", folder.path());

    const ProgramRun run =
        runProgram(arguments, environment, {}, QStringLiteral(TALOREN_PROGRAM), answerMs);
    QVERIFY2(run.finished, "the program opened a window instead of answering");
    QCOMPARE(run.exitStatus, QProcess::NormalExit);
    const QString runErr = QString::fromUtf8(run.err);
    QVERIFY2(runErr.count('\n') == 1 && runErr.endsWith('\n'), qPrintable(runErr));
    QVERIFY2(!run.err.contains('\x1b'), qPrintable(runErr));
    QVERIFY2(matches(runErr, err.endsWith("...") ? err : err + "\n"), qPrintable(runErr));
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, QByteArray());
}

void TestProgramStart::startsOnAPlatformThatNeedsNoDisplay_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment");

    QTest::newRow("-platform offscreen") << QStringList{"-platform", "offscreen"} << QStringList{};
    QTest::newRow("--platform offscreen")
        << QStringList{"--platform", "offscreen"} << QStringList{};
    QTest::newRow("QT_QPA_PLATFORM") << QStringList{} << QStringList{"QT_QPA_PLATFORM=offscreen"};
    QTest::newRow("with other Qt options")
        << QStringList{"-platform", "offscreen", "-reverse", "-style=fusion"} << QStringList{};
}

// The program runs its window until it is closed, so still running after a while is the pass.
void TestProgramStart::startsOnAPlatformThatNeedsNoDisplay() {
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);

    const ProgramRun run =
        runProgram(arguments, environment, {}, QStringLiteral(TALOREN_PROGRAM), 1500);
    const QString err = QString::fromUtf8(run.err);
    QVERIFY2(!run.finished, qPrintable("the program ended: " + err));
    QVERIFY2(!err.contains("taloren:"), qPrintable(err));
}

// An argument reaches the program as bytes, which need not be UTF-8. QProcess passes its
// arguments as UTF-8, so the shell's printf makes them (\055 is the leading "-", which printf
// would take for an option of its own).
void TestProgramStart::refusalShowsTheArgumentsBytesEscaped() {
    QProcess process;
    process.start("/bin/sh",
                  {"-c", R"sh(exec "$0" "$(printf '\055-\033[2J\033]0;owned\007\377\303\266')")sh",
                   QStringLiteral(TALOREN_PROGRAM)});
    QVERIFY(process.waitForFinished(20000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 2);
    QCOMPARE(process.readAllStandardOutput(), QByteArray());
    QCOMPARE(process.readAllStandardError(),
             QByteArray("taloren: unknown option '--\\x1b[2J\\x1b]0;owned\\x07\\xff\xc3\xb6'\n"
                        "Try 'taloren --help' for more information.\n"));
}

void TestProgramStart::answerThatCannotBeWrittenFails_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("closed"); // stdout closed, or else a full device
    QTest::addColumn<QString>("why");

    const struct {
        const char* name;
        QStringList arguments;
    } answers[] = {{"--version", {"--version"}},
                   {"--help", {"--help"}},
                   {"a recipe", workedExample},
                   {"a recipe as JSON", workedExample + QStringList{"--json"}}};
    for (const auto& answer : answers) {
        QTest::addRow("%s on a full device", answer.name)
            << answer.arguments << false << "No space left on device";
        QTest::addRow("%s on a closed stdout", answer.name)
            << answer.arguments << true << "Bad file descriptor";
    }
}

// Nothing of the answer may be lost without a word: one message and status 1.
void TestProgramStart::answerThatCannotBeWrittenFails() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, closed);
    QFETCH(QString, why);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // A device of its own like /dev/full, never the machine's.
    const QString full = folder.filePath("full");
    if (!closed && ::mknod(QFile::encodeName(full).constData(), S_IFCHR | 0600, makedev(1, 7))) {
        QSKIP("making a device needs root");
    }
    const ProgramRun run =
        runThroughShell(closed ? QStringLiteral("exec >&-") : "exec >'" + full + "'", arguments);
    QVERIFY2(run.finished, "no answer");
    QCOMPARE(run.exitStatus, QProcess::NormalExit);
    QCOMPARE(QString::fromUtf8(run.err), "taloren: cannot write the answer: " + why + "\n");
    QCOMPARE(run.exitCode, 1);
}

void TestProgramStart::damagedModuleIsNamedNotLoaded_data() {
    QTest::addColumn<QString>("damage");
    QTest::addColumn<bool>("pdf"); // --pdf, or else the window

    // Cut in its ELF header, in its program headers' segments, and by its very last byte
    // (the section table's end).
    QTest::newRow("cut in its header") << "cut:40" << false;
    QTest::newRow("cut to 100000 bytes") << "cut:100000" << false;
    QTest::newRow("cut by one byte") << "cut:-1" << false;
    QTest::newRow("cut, for --pdf") << "cut:100000" << true;
    // An open() of a FIFO waits for a writer, for ever.
    QTest::newRow("a FIFO") << "fifo" << false;
    QTest::newRow("a FIFO, for --pdf") << "fifo" << true;
    QTest::newRow("a folder") << "folder" << false;
    QTest::newRow("not a shared object") << "text" << false;
    // Whole, but built for another version, or before modules carried their version.
    QTest::newRow("from another version") << "version" << false;
    QTest::newRow("from another version, for --pdf") << "version" << true;
    QTest::newRow("without a version mark") << "unmarked" << false;
}

// A copy of the built program and its module, the module's copy damaged.
void TestProgramStart::damagedModuleIsNamedNotLoaded() {
    QFETCH(QString, damage);
    QFETCH(bool, pdf);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString program = folder.filePath("taloren");
    const QString module = folder.filePath("taloren-gui.so");
    const QString built = QFileInfo(TALOREN_PROGRAM).dir().filePath("taloren-gui.so");
    QVERIFY(QFile::copy(TALOREN_PROGRAM, program));
    QFile original(built);
    QVERIFY(original.open(QIODevice::ReadOnly));
    QByteArray bytes = original.readAll();
    const auto replaced = [&bytes](const QByteArray& from, const QByteArray& to) {
        const bool found = bytes.contains(from);
        bytes.replace(from, to);
        return found;
    };
    if (damage.startsWith("cut:")) {
        const int at = damage.section(':', 1).toInt();
        bytes.truncate(at > 0 ? at : bytes.size() + at);
    } else if (damage == "text") {
        bytes = "not a shared object\n";
    } else if (damage == "version") {
        const QByteArray mark = "taloren-gui " TALOREN_VERSION;
        QByteArray other = mark;
        other.back() = other.back() == '0' ? '1' : '0';
        QVERIFY(replaced(mark, other));
    } else if (damage == "unmarked") {
        // The loader finds names through their GNU hash (h * 33 + c over the bytes): with the
        // last two bytes "on" made "pM" the hash stays, so the module's own references to its
        // mark (instrumented builds make some) still bind, and only the name is gone.
        QVERIFY(replaced("taloren_gui_version", "taloren_gui_versipM"));
    }
    if (damage == "fifo") {
        QCOMPARE(::mkfifo(QFile::encodeName(module).constData(), 0600), 0);
    } else if (damage == "folder") {
        QVERIFY(QDir().mkdir(module));
    } else {
        QFile file(module);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
    }

    const QString page = folder.filePath("page.pdf");
    const QStringList arguments =
        pdf ? workedExample + QStringList{"--pdf", page} : QStringList{"-platform", "offscreen"};
    const ProgramRun run = runProgram(arguments, {}, {}, program, answerMs);
    QVERIFY2(run.finished, "the program hung, or started its window");
    QCOMPARE(run.exitStatus, QProcess::NormalExit);
    QCOMPARE(QString::fromUtf8(run.err),
             QString("taloren: %1 '%2' is damaged or from another version; reinstall the package\n")
                 .arg(pdf ? "the module that writes the PDF" : "the window's module", module));
    QCOMPARE(run.exitCode, 1);
    QVERIFY(!QFile::exists(page));
}

void TestProgramStart::unreadableModuleIsNamedAsSuch_data() {
    QTest::addColumn<bool>("pdf"); // --pdf, or else the window

    QTest::newRow("--pdf") << true;
    QTest::newRow("the window") << false;
}

// A module that is whole but may not be read by the user is no damage, and reinstalling would
// not mend it: the message says what the system said.
void TestProgramStart::unreadableModuleIsNamedAsSuch() {
    QFETCH(bool, pdf);

    if (::geteuid() != 0 || QStandardPaths::findExecutable("setpriv").isEmpty()) {
        QSKIP("running as another user needs root and setpriv");
    }
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                     QFile::ExeOwner | QFile::ReadOther |
                                                     QFile::ExeOther));
    const QString program = folder.filePath("taloren");
    const QString module = folder.filePath("taloren-gui.so");
    QVERIFY(QFile::copy(TALOREN_PROGRAM, program));
    QVERIFY(QFile::copy(QFileInfo(TALOREN_PROGRAM).dir().filePath("taloren-gui.so"), module));
    QVERIFY(QFile::setPermissions(module, QFile::ExeOwner));

    const QStringList arguments = pdf ? workedExample + QStringList{"--pdf", "/dev/null"}
                                      : QStringList{"-platform", "offscreen"};
    const ProgramRun run = runProgram(
        QStringList{"--reuid=nobody", "--regid=nogroup", "--clear-groups", "--", program} +
            arguments,
        {}, {}, QStandardPaths::findExecutable("setpriv"));
    QVERIFY2(run.finished, "the program hung, or started its window");
    QCOMPARE(run.exitStatus, QProcess::NormalExit);
    QCOMPARE(QString::fromUtf8(run.err),
             QString("taloren: %1 '%2' cannot be read: permission denied\n")
                 .arg(pdf ? "the module that writes the PDF" : "the window's module", module));
    QCOMPARE(run.exitCode, 1);
}

void TestProgramStart::noLibraryIsLoadedFromTheCurrentFolder_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("out");

    // The program's own libraries, and the module's.
    QTest::newRow("--version") << QStringList{"--version"} << "taloren " TALOREN_VERSION "\n";
    QTest::newRow("--pdf") << workedExample + QStringList{"--pdf", "page.pdf"} << "";
}

// Files named as the libraries the program and its module load, in the folder the program is
// started from: a loader that looked there would fail on them, or run what they hold.
void TestProgramStart::noLibraryIsLoadedFromTheCurrentFolder() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, out);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    for (const char* name : {"libc.so.6", "libgcc_s.so.1", "libstdc++.so.6", "libQt6Core.so.6",
                             "libQt6Gui.so.6", "libQt6Widgets.so.6", "libQt6PrintSupport.so.6"}) {
        QFile planted(folder.filePath(name));
        QVERIFY(planted.open(QIODevice::WriteOnly));
        planted.write("planted, not a library\n");
    }
    const ProgramRun run = runThroughShell("cd '" + folder.path() + "'", arguments);
    QVERIFY2(run.finished, "no answer");
    QCOMPARE(QString::fromUtf8(run.err), QString());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(QString::fromUtf8(run.out), out);
}

void TestProgramStart::silentXServerIsNamedInTime_data() {
    QTest::addColumn<bool>("stopped"); // a stopped X server, or else a silent loopback port
    QTest::addColumn<QStringList>("arguments");   // N stands for the display's number
    QTest::addColumn<QStringList>("environment"); // the same
    QTest::addColumn<QString>("err");

    QTest::newRow("stopped X server, DISPLAY")
        << true << QStringList{} << QStringList{"DISPLAY=:N"}
        << "taloren: cannot open a display: DISPLAY ':N' does not answer\n";
    QTest::newRow("stopped X server, -display")
        << true << QStringList{"-display", ":N"} << QStringList{}
        << "taloren: cannot open a display: -display ':N' does not answer\n";
    QTest::newRow("stopped X server, -platform xcb")
        << true << QStringList{"-platform", "xcb"} << QStringList{"DISPLAY=:N"}
        << "taloren: cannot open a display: DISPLAY ':N' does not answer\n";
    QTest::newRow("silent listener, -display 127.0.0.1")
        << false << QStringList{"-display", "127.0.0.1:N"} << QStringList{}
        << "taloren: cannot open a display: -display '127.0.0.1:N' does not answer\n";
    QTest::newRow("silent listener, DISPLAY localhost")
        << false << QStringList{} << QStringList{"DISPLAY=localhost:N"}
        << "taloren: cannot open a display: DISPLAY 'localhost:N' does not answer\n";
}

// The program waits for the server's answer for 5 seconds (its manual page says so), then
// names the display in one line; the rest allows for a loaded machine.
void TestProgramStart::silentXServerIsNamedInTime() {
    QFETCH(bool, stopped);
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(QString, err);

    StoppableXServer server;
    SilentListener listener;
    const int display = stopped ? server.start() : listener.start();
    if (display == -1) {
        QSKIP(stopped ? "Xvfb did not start" : "no free loopback port for an X display");
    }
    if (stopped) {
        server.stop();
    }
    const QString number = QString::number(display);
    arguments.replaceInStrings(QRegularExpression(":N$"), ":" + number);
    environment.replaceInStrings(QRegularExpression(":N$"), ":" + number);
    err.replace(":N'", ":" + number + "'");

    constexpr int boundMs = 15000;
    QElapsedTimer clock;
    clock.start();
    const ProgramRun run =
        runProgram(arguments, environment, {}, QStringLiteral(TALOREN_PROGRAM), boundMs);
    QVERIFY2(run.finished, qPrintable(QString("still waiting after %1 ms").arg(clock.elapsed())));
    QCOMPARE(run.exitStatus, QProcess::NormalExit);
    QCOMPARE(QString::fromUtf8(run.err), err);
    QCOMPARE(run.exitCode, 1);
}

void TestProgramStart::unloadablePluginIsNamedWithTheLoadersReason_data() {
    QTest::addColumn<bool>("displayAlive");
    QTest::addColumn<QString>("err"); // the whole of stderr, or its start before "..."

    // Asked directly, the display answers: the plugin is to blame, in the loader's words.
    QTest::newRow("display alive")
        << true
        << "taloren: cannot start: the window system's plugin 'xcb' could not be loaded: ...";
    // It does not: that is the first thing to say.
    QTest::newRow("display gone") << false
                                  << "taloren: cannot open a display: DISPLAY ':N' does not "
                                     "answer\n";
}

// One of the libraries of Qt's X11 plugin cut to nothing, in a mount namespace of the run's own.
void TestProgramStart::unloadablePluginIsNamedWithTheLoadersReason() {
    QFETCH(bool, displayAlive);
    QFETCH(QString, err);

    const QString library = libraryOfTheX11Plugin(QStringLiteral("libxcb-icccm.so.4"));
    QVERIFY2(!library.isEmpty(), "the X11 plugin's libxcb-icccm.so.4 was not found");
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString empty = folder.filePath("empty.so");
    QFile file(empty);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    StoppableXServer server;
    const int display = displayAlive ? server.start() : unusedDisplay();
    QVERIFY2(display != -1, "Xvfb did not start");
    err.replace(":N'", QString(":%1'").arg(display));

    const std::optional<ProgramRun> run =
        runWithEmptyLibrary(library, {}, {QString("DISPLAY=:%1").arg(display)}, empty);
    if (!run) {
        QSKIP("a mount namespace of its own needs root");
    }
    QVERIFY2(run->finished, "the program opened a window instead of answering");
    QCOMPARE(run->exitStatus, QProcess::NormalExit);
    const QString runErr = QString::fromUtf8(run->err);
    QVERIFY2(matches(runErr, err), qPrintable(runErr));
    QVERIFY2(runErr.count('\n') == 1, qPrintable(runErr));
    if (displayAlive) {
        QVERIFY2(runErr.endsWith("libxcb-icccm.so.4: file too short\n"), qPrintable(runErr));
    }
    QCOMPARE(run->exitCode, 1);
}

void TestProgramStart::diagnosticsAskedForFollowTheLine_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<bool>("withoutLibrary"); // libxcb-icccm.so.4 cut to nothing, as above
    QTest::addColumn<QString>("line");        // the first line, or its start before "..."
    QTest::addColumn<QString>("held");        // a line among those that follow

    QTest::newRow("QT_DEBUG_PLUGINS, no such plugin")
        << QStringList{"-platform", "nosuch"} << QStringList{"QT_DEBUG_PLUGINS=1"} << false
        << "taloren: cannot start: no platform plugin 'nosuch'; installed: ..."
        << "qt.core.plugin.factoryloader: checking directory path ...";
    QTest::newRow("QT_LOGGING_RULES, no such plugin")
        << QStringList{"-platform", "nosuch"} << QStringList{"QT_LOGGING_RULES=qt.qpa.*=true"}
        << false << "taloren: cannot start: no platform plugin 'nosuch'; installed: ..."
        << R"(qt.qpa.plugin: Could not find the Qt platform plugin "nosuch" in "")";
    // Qt's messages are outside text as well: a terminal runs none of their bytes.
    QTest::newRow("QT_LOGGING_RULES, a name with a control sequence")
        << QStringList{"-platform", "bogus\x1b[2J"} << QStringList{"QT_LOGGING_RULES=qt.qpa.*=true"}
        << false << "taloren: cannot start: no platform plugin 'bogus\\x1b[2j'; installed: ..."
        << R"(qt.qpa.plugin: Could not find the Qt platform plugin "bogus\x1b[2j" in "")";
    QTest::newRow("QT_DEBUG_PLUGINS, the X11 plugin's library cut")
        << QStringList{} << QStringList{"QT_DEBUG_PLUGINS=1", "DISPLAY=:N"} << true
        << "taloren: cannot start: the window system's plugin 'xcb' could not be loaded: ..."
        << "qt.core.library: ...libxcb-icccm.so.4: file too short...";
}

// The one line first, then Qt's messages as it would have printed them, printable.
void TestProgramStart::diagnosticsAskedForFollowTheLine() {
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(bool, withoutLibrary);
    QFETCH(QString, line);
    QFETCH(QString, held);

    std::optional<ProgramRun> run;
    StoppableXServer server;
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    if (withoutLibrary) {
        const int display = server.start();
        QVERIFY2(display != -1, "Xvfb did not start");
        environment.replaceInStrings(":N", QString(":%1").arg(display));
        const QString empty = folder.filePath("empty.so");
        QFile file(empty);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        run = runWithEmptyLibrary(libraryOfTheX11Plugin(QStringLiteral("libxcb-icccm.so.4")),
                                  arguments, environment, empty);
        if (!run) {
            QSKIP("a mount namespace of its own needs root");
        }
    } else {
        run = runProgram(arguments, environment, {}, QStringLiteral(TALOREN_PROGRAM), answerMs);
    }
    QVERIFY2(run->finished, "the program opened a window instead of answering");
    QCOMPARE(run->exitStatus, QProcess::NormalExit);
    QCOMPARE(run->exitCode, 1);
    const QString runErr = QString::fromUtf8(run->err);
    QVERIFY2(!run->err.contains('\x1b'), qPrintable(runErr));
    const QStringList lines = runErr.split('\n');
    QVERIFY2(lines.size() > 2 && matches(lines.front(), line), qPrintable(runErr));
    // "..." at either end of `held` stands for any text there.
    QString pattern = QRegularExpression::escape(held);
    pattern.replace(QRegularExpression::escape("..."), ".*");
    const QRegularExpression heldLine("^" + pattern + "$");
    QVERIFY2(std::any_of(lines.begin() + 1, lines.end(),
                         [&](const QString& text) { return heldLine.match(text).hasMatch(); }),
             qPrintable(runErr));
}

void TestProgramStart::deathDuringTheStartShowsWhatWasHeld_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<bool>("preload"); // the stand-in for xcb_connect, on an X server of its own
    QTest::addColumn<QString>("held"); // what must reach stderr

    // The style is looked at while the QApplication is built; Qt aborts after its warning.
    QTest::newRow("QT_FATAL_WARNINGS, unknown style")
        << QStringList{"-platform", "offscreen", "-style", "nosuch"}
        << QStringList{"QT_FATAL_WARNINGS=1"} << false
        << "QApplication: invalid style override 'nosuch' passed, ignoring it.\n";
    for (const char* signal : {"ABRT", "SEGV", "BUS", "ILL"}) {
        QTest::addRow("a library that gives up, SIG%s", signal)
            << QStringList{} << QStringList{QString("TALOREN_STAND_IN_SIGNAL=%1").arg(signal)}
            << true << "xcb stand-in: no connection today\n";
    }
}

// The process still dies of its signal, but not before what it held is out.
void TestProgramStart::deathDuringTheStartShowsWhatWasHeld() {
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(bool, preload);
    QFETCH(QString, held);

    // A runtime folder of its own, so that Qt has nothing to warn of on the way.
    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    environment << "XDG_RUNTIME_DIR=" + runtime.path();
    StoppableXServer server;
    if (preload) {
        const int display = server.start();
        QVERIFY2(display != -1, "Xvfb did not start");
        environment << QString("DISPLAY=:%1").arg(display)
                    << QStringLiteral("LD_PRELOAD=" XCB_CONNECT_STAND_IN);
        // In a sanitized build the signal is the test's own doing, not a fault to report.
        QStringList sanitizer{"handle_segv=0", "handle_sigbus=0", "handle_sigill=0"};
        if (const QString options = qEnvironmentVariable("ASAN_OPTIONS"); !options.isEmpty()) {
            sanitizer.prepend(options);
        }
        environment << "ASAN_OPTIONS=" + sanitizer.join(':');
    }
    const ProgramRun run =
        runProgram(arguments, environment, {}, QStringLiteral(TALOREN_PROGRAM), answerMs);
    QVERIFY2(run.finished, "the program opened a window instead of answering");
    const QString runErr = QString::fromUtf8(run.err);
    QVERIFY2(runErr.contains(held), qPrintable(runErr));
    QCOMPARE(run.exitStatus, QProcess::CrashExit);
}

QTEST_GUILESS_MAIN(TestProgramStart)

#include "tst_program_start.moc"
