#pragma once

// A stand-in for a network printer: listens on 127.0.0.1 and saves each connection's data, which
// is what CUPS's socket backend sends for one job, as a file of its own.

#include <QDir>
#include <QObject>
#include <QStringList>
#include <QTcpServer>

class JobListener : public QObject {
    Q_OBJECT

public:
    // Jobs are saved as job-1.pdf, job-2.pdf, ... in dir.
    explicit JobListener(const QString& dir);

    quint16 port() const { return server_.serverPort(); }
    // The saved jobs, in the order they ended.
    QStringList jobs() const { return jobs_; }
    // Serves connections until count jobs have been saved or the time is up.
    bool waitForJobs(int count, int milliseconds);

private:
    void accept();

    QTcpServer server_;
    QDir dir_;
    QStringList jobs_;
    int started_ = 0;
};
