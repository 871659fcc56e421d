/*
 * Receives print jobs over local TCP, writing each connection's bytes to its own file and listing
 * that file once the sender has finished, while a test waits for the count.
 */
#include "tests/printing/job_listener.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTcpSocket>
#include <QtTest>
#include <memory>

JobListener::JobListener(const QString& dir) : dir_(dir) {
    dir_.mkpath(QStringLiteral("."));
    // Port 0 lets the system pick a free port.
    server_.listen(QHostAddress::LocalHost, 0);
    connect(&server_, &QTcpServer::newConnection, this, &JobListener::accept);
}

void JobListener::accept() {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        // Both lambdas share the file, which keeps it alive after this loop. Numbers follow
        // acceptance, whereas jobs_ follows completion.
        auto file =
            std::make_shared<QFile>(dir_.filePath(QStringLiteral("job-%1.pdf").arg(++started_)));
        file->open(QIODevice::WriteOnly);
        connect(socket, &QTcpSocket::readyRead, this,
                [socket, file] { file->write(socket->readAll()); });
        // The backend shuts its sending side when the job is through and then waits for the
        // printer to close the connection.
        connect(socket, &QTcpSocket::readChannelFinished, this, [this, socket, file] {
            file->write(socket->readAll());
            file->close();
            // Listed only after the close, so a waiting test finds the file's data flushed.
            jobs_ << file->fileName();
            socket->disconnectFromHost();
            socket->deleteLater();
        });
    }
}

bool JobListener::waitForJobs(int count, int milliseconds) {
    const QDeadlineTimer deadline(milliseconds);
    while (jobs_.size() < count && !deadline.hasExpired()) {
        // Runs the event loop, which the socket handlers need to fill jobs_; a plain sleep would
        // stall them.
        QTest::qWait(50);
    }
    return jobs_.size() >= count;
}
