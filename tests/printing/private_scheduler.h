#pragma once

// A CUPS scheduler of the test's own: its configuration, spool and logs in a temporary folder,
// reached through a Unix socket there, so the machine's printing setup is neither used nor
// touched. cupsd runs in the foreground as a child process and is ended with the object (and by
// the kernel should the test process die first).

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class PrivateScheduler {
public:
    PrivateScheduler();
    ~PrivateScheduler();
    PrivateScheduler(const PrivateScheduler&) = delete;
    PrivateScheduler& operator=(const PrivateScheduler&) = delete;

    // Empty when the scheduler runs, else why it could not be started.
    QString start();
    QString socketPath() const { return dir_.filePath(QStringLiteral("cups.sock")); }
    QString folder() const { return dir_.path(); }
    // cupsd's process, for a test that holds the scheduler still (SIGSTOP) for a while.
    qint64 processId() const { return cupsd_.processId(); }

    // Runs a CUPS command-line tool against this scheduler; true when it succeeded.
    bool run(const QString& tool, QStringList arguments, QString* output = nullptr);
    bool addQueue(const QString& name, quint16 port);
    bool makeDefault(const QString& name);
    // The queue holds every job it gets, so the scheduler still has them all to tell of, each
    // with its name.
    bool holdEveryJob(const QString& queue);
    // A default queue that holds every job and would send none anywhere: for a test that counts
    // and names the jobs a print makes.
    bool addHoldingDefaultQueue(const QString& name);
    // Every job the scheduler knows of, finished ones included (lpstat -W all -o).
    QStringList jobs();
    // The job-name of every job of the queue (ipptool). A job that has ended does not always
    // have its name told; held ones do.
    QStringList jobNames(const QString& queue);
    // How many requests the scheduler has answered so far (the lines of its access log).
    int requestCount() const;
    // The tail of the scheduler's error log, for failure messages.
    QString log() const;

private:
    QTemporaryDir dir_;
    QProcess cupsd_;
};
