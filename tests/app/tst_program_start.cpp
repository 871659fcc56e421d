// The built program answers its command line and a missing display without a window: the exit
// status, what it writes where, and that it never dies of a signal (no abort, no core dump).
// Qt's own options must still reach Qt.
#include "tests/support/program_run.h"

#include <QProcess>
#include <QTest>

using TestSupport::ProgramRun;
using TestSupport::runProgram;

namespace {

// How long an answer may take; a program still running then has opened its window.
constexpr int answerMs = 20000;

} // namespace

class TestProgramStart : public QObject {
    Q_OBJECT

private slots:
    void answersWithoutAWindow_data();
    void answersWithoutAWindow();
    void startsOnAPlatformThatNeedsNoDisplay_data();
    void startsOnAPlatformThatNeedsNoDisplay();
    void refusalShowsTheArgumentsBytesEscaped();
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
    // Beside X11 the program starts on X11, so X11 is the display that failed.
    QTest::newRow("Wayland and X11 session, neither answers")
        << QStringList{} << QStringList{"WAYLAND_DISPLAY=/nonexistent/wayland-9", "DISPLAY=:4711"}
        << 1 << ""
        << "taloren: cannot open a display: DISPLAY ':4711' does not answer\n";
    QTest::newRow("Wayland alone, no compositor")
        << QStringList{} << QStringList{"WAYLAND_DISPLAY=/nonexistent/wayland-9"} << 1 << ""
        << "taloren: cannot open a display: WAYLAND_DISPLAY '/nonexistent/wayland-9' does not "
           "answer\n";
    // A plugin that is not there: Qt's own words go out, without an abort.
    const QString notFound = R"(qt.qpa.plugin: Could not find the Qt platform plugin "%1" in "")"
                             "\nThis application failed to start because no Qt platform plugin "
                             "could be initialized...";
    QTest::newRow("QT_QPA_PLATFORM names no plugin")
        << QStringList{} << QStringList{"QT_QPA_PLATFORM=nosuchplugin", "DISPLAY=:4711"} << 1 << ""
        << notFound.arg("nosuchplugin");
    QTest::newRow("-platform names no plugin")
        << QStringList{"-platform", "nosuch"} << QStringList{"DISPLAY=:4711"} << 1 << ""
        << notFound.arg("nosuch");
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
    if (out.endsWith("...")) {
        out.chop(3);
        QVERIFY2(runOut.startsWith(out), qPrintable(runOut));
    } else {
        QCOMPARE(runOut, out);
    }
    if (err.endsWith("...")) {
        err.chop(3);
        QVERIFY2(runErr.startsWith(err), qPrintable(runErr));
    } else {
        QCOMPARE(runErr, err);
    }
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

QTEST_GUILESS_MAIN(TestProgramStart)

#include "tst_program_start.moc"
