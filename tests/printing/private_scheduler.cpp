#include "tests/printing/private_scheduler.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QThread>
#include <csignal>
#include <pwd.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

QString tool(const QString& name) {
    const QString found =
        QStandardPaths::findExecutable(name, {"/usr/sbin", "/usr/bin", "/sbin", "/bin"});
    return found.isEmpty() ? name : found;
}

bool writeFile(const QString& path, const QString& text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0;
}

} // namespace

PrivateScheduler::PrivateScheduler() : dir_(QDir::tempPath() + "/taloren-cups-XXXXXX") {}

PrivateScheduler::~PrivateScheduler() {
    if (cupsd_.state() != QProcess::NotRunning) {
        cupsd_.terminate();
        if (!cupsd_.waitForFinished(5000)) {
            cupsd_.kill();
            cupsd_.waitForFinished(5000);
        }
    }
}

QString PrivateScheduler::start() {
    if (!dir_.isValid()) {
        return "no temporary folder";
    }
    // cupsd refuses to run its filters and backends as root, so they run as lp, which must be
    // able to reach the spool and write the logs.
    const passwd* lp = getpwnam("lp");
    if (lp == nullptr) {
        return "no user lp";
    }
    const QString root = dir_.path();
    for (const char* sub : {"etc", "cache", "state", "spool", "tmp", "log"}) {
        QDir(root).mkpath(sub);
        const QByteArray path = QFile::encodeName(root + '/' + sub);
        if (chown(path.constData(), lp->pw_uid, lp->pw_gid) != 0) {
            return QStringLiteral("cannot hand %1 to lp").arg(path);
        }
    }
    QFile::setPermissions(root, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                    QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                    QFile::ExeOther);

    const QString conf = root + "/etc/cupsd.conf";
    const QString files = root + "/etc/cups-files.conf";
    const bool written =
        writeFile(conf, QStringLiteral("Listen %1\n"
                                       "LogLevel warn\n"
                                       "AccessLogLevel all\n"
                                       "Browsing No\n"
                                       "WebInterface No\n"
                                       "DefaultAuthType None\n"
                                       "<Location />\n  Order allow,deny\n  Allow all\n"
                                       "</Location>\n"
                                       "<Policy default>\n  <Limit All>\n    Order deny,allow\n"
                                       "  </Limit>\n</Policy>\n")
                            .arg(socketPath())) &&
        writeFile(files, QStringLiteral("User lp\n"
                                        "Group lp\n"
                                        "SystemGroup root\n"
                                        "ServerRoot %1/etc\n"
                                        "CacheDir %1/cache\n"
                                        "StateDir %1/state\n"
                                        "RequestRoot %1/spool\n"
                                        "TempDir %1/tmp\n"
                                        "AccessLog %1/log/access_log\n"
                                        "ErrorLog %1/log/error_log\n"
                                        "PageLog %1/log/page_log\n")
                             .arg(root));
    if (!written) {
        return "cannot write the configuration";
    }

    cupsd_.setProgram(tool("cupsd"));
    cupsd_.setArguments({"-f", "-c", conf, "-s", files});
    cupsd_.setProcessChannelMode(QProcess::MergedChannels);
    cupsd_.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    cupsd_.start();
    if (!cupsd_.waitForStarted(5000)) {
        return "cupsd did not start: " + cupsd_.errorString();
    }
    const QDeadlineTimer deadline(15000);
    while (!deadline.hasExpired()) {
        if (cupsd_.state() == QProcess::NotRunning) {
            return "cupsd stopped: " + QString::fromLocal8Bit(cupsd_.readAll()) + log();
        }
        QString status;
        if (QFile::exists(socketPath()) && run("lpstat", {"-r"}, &status) &&
            status.contains("scheduler is running")) {
            return {};
        }
        QThread::msleep(100);
    }
    return "cupsd did not come up: " + log();
}

bool PrivateScheduler::run(const QString& name, QStringList arguments, QString* output) {
    QProcess process;
    arguments.prepend(socketPath());
    arguments.prepend("-h");
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(tool(name), arguments);
    if (!process.waitForFinished(15000)) {
        process.kill();
        process.waitForFinished(5000);
        return false;
    }
    if (output != nullptr) {
        *output = QString::fromLocal8Bit(process.readAll());
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool PrivateScheduler::addQueue(const QString& name, quint16 port) {
    return run("lpadmin",
               {"-p", name, "-v", QStringLiteral("socket://127.0.0.1:%1").arg(port), "-E"});
}

bool PrivateScheduler::makeDefault(const QString& name) {
    return run("lpadmin", {"-d", name});
}

QStringList PrivateScheduler::jobs() {
    QString output;
    run("lpstat", {"-W", "all", "-o"}, &output);
    return output.split('\n', Qt::SkipEmptyParts);
}

int PrivateScheduler::requestCount() const {
    QFile file(dir_.filePath("log/access_log"));
    if (!file.open(QIODevice::ReadOnly)) {
        return 0;
    }
    return static_cast<int>(file.readAll().count('\n'));
}

QString PrivateScheduler::log() const {
    QFile file(dir_.filePath("log/error_log"));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromLocal8Bit(file.readAll().right(2000));
}
