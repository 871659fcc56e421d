#pragma once

// Runs the built program as a child with no display of any kind in its environment (DISPLAY,
// WAYLAND_DISPLAY, QT_QPA_PLATFORM and XDG_RUNTIME_DIR taken out) and in the C.UTF-8 locale
// (LANG=C.UTF-8, no LC_ALL or LC_NUMERIC), plus the given variables, and collects what it did.
// TALOREN_PROGRAM names the program; a test that includes this defines it.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>

namespace TestSupport {

struct ProgramRun {
    bool finished = false;
    QProcess::ExitStatus exitStatus = QProcess::CrashExit;
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// environment: "NAME=value" each; stdoutFile, when given, takes the program's stdout instead;
// program, when given, runs instead of TALOREN_PROGRAM; waitMs, how long it may run before it
// is killed (finished is then false); input, when given, is the program's whole stdin (else
// stdin stays open and empty); workingDirectory, when given, the folder it runs in.
inline ProgramRun runProgram(const QStringList& arguments, const QStringList& environment = {},
                             const QString& stdoutFile = {},
                             const QString& program = QStringLiteral(TALOREN_PROGRAM),
                             int waitMs = 30000, const std::optional<QByteArray>& input = {},
                             const QString& workingDirectory = {}) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR",
                             "LC_ALL", "LC_NUMERIC", "LANGUAGE"}) {
        env.remove(QLatin1String(name));
    }
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    for (const QString& assignment : environment) {
        env.insert(assignment.section('=', 0, 0), assignment.section('=', 1));
    }
    QProcess process;
    process.setProcessEnvironment(env);
    if (!stdoutFile.isEmpty()) {
        process.setStandardOutputFile(stdoutFile);
    }
    if (!workingDirectory.isEmpty()) {
        process.setWorkingDirectory(workingDirectory);
    }
    process.start(program, arguments);
    if (!process.waitForStarted()) {
        qFatal("cannot start %s", qPrintable(program));
    }
    if (input) {
        process.write(*input);
        process.closeWriteChannel();
    }
    ProgramRun run;
    run.finished = process.waitForFinished(waitMs);
    if (!run.finished) {
        process.kill();
        process.waitForFinished();
    }
    run.exitStatus = process.exitStatus();
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

// Empty when the run answered: it ended with status 0 and said nothing on stderr; otherwise
// what went wrong.
inline QString answerFault(const ProgramRun& run) {
    if (!run.finished || run.exitStatus != QProcess::NormalExit) {
        return QStringLiteral("no answer");
    }
    if (run.exitCode != 0 || !run.err.isEmpty()) {
        return QStringLiteral("status %1: %2").arg(run.exitCode).arg(QString::fromUtf8(run.err));
    }
    return {};
}

} // namespace TestSupport
