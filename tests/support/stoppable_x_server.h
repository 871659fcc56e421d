#pragma once

// An X server of the test's own (Xvfb, on a free display number) that can be stopped, as a
// debugger or a shell's ^Z stops it: it still accepts connections, and answers none. It is
// killed with the test, also where the test dies first. QtCore alone.

#include <QByteArray>
#include <QDeadlineTimer>
#include <QProcess>
#include <QString>
#include <csignal>
#include <sys/prctl.h>

namespace TestSupport {

class StoppableXServer {
public:
    StoppableXServer() {
        process_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    }
    ~StoppableXServer() {
        if (process_.state() == QProcess::NotRunning) {
            return;
        }
        ::kill(pid_t(process_.processId()), SIGCONT);
        process_.terminate();
        if (!process_.waitForFinished(5000)) {
            process_.kill();
            process_.waitForFinished();
        }
    }
    StoppableXServer(const StoppableXServer&) = delete;
    StoppableXServer& operator=(const StoppableXServer&) = delete;

    // The display number, or -1 where the server did not start.
    int start() {
        process_.start(QStringLiteral("Xvfb"),
                       {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "640x480x24"});
        if (!process_.waitForStarted()) {
            return -1;
        }
        QByteArray number;
        const QDeadlineTimer deadline(10000);
        while (!number.contains('\n') && !deadline.hasExpired() &&
               process_.state() == QProcess::Running) {
            process_.waitForReadyRead(200);
            number += process_.readAllStandardOutput();
        }
        bool isNumber = false;
        const int display = number.trimmed().toInt(&isNumber);
        return number.contains('\n') && isNumber ? display : -1;
    }

    void stop() { ::kill(pid_t(process_.processId()), SIGSTOP); }

private:
    QProcess process_;
};

} // namespace TestSupport
