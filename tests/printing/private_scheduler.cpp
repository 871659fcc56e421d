#include "tests/printing/private_scheduler.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QThread>
#include <QUrl>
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
                                       "<Policy default>\n"
                                       // Job names are shown to anyone (jobNames asks as
                                       // nobody in particular).
                                       "  JobPrivateAccess all\n  JobPrivateValues none\n"
                                       "  <Limit All>\n    Order deny,allow\n"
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

bool PrivateScheduler::holdEveryJob(const QString& queue) {
    return run("lpadmin", {"-p", queue, "-o", "job-hold-until-default=indefinite"});
}

bool PrivateScheduler::addHoldingDefaultQueue(const QString& name) {
    // Port 9 takes nothing, should a job ever be released.
    return addQueue(name, 9) && holdEveryJob(name) && makeDefault(name);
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

QStringList PrivateScheduler::jobNames(const QString& queue) {

    const QString test = dir_.filePath("get-jobs.test");
    const bool written =
        writeFile(test, QStringLiteral("{\n"
                                       "  OPERATION Get-Jobs\n"
                                       "  GROUP operation-attributes-tag\n"
                                       "  ATTR charset attributes-charset utf-8\n"
                                       "  ATTR naturalLanguage attributes-natural-language en\n"
                                       "  ATTR uri printer-uri $uri\n"
                                       "  ATTR name requesting-user-name root\n"
                                       "  ATTR keyword which-jobs all\n"
                                       "  ATTR keyword requested-attributes job-id,job-name\n"
                                       "  STATUS successful-ok\n"
                                       "  DISPLAY job-name\n"
                                       "}\n"));
    if (!written) {
        return {};
    }
    // ipptool takes no -h; the socket is the URI's host, its slashes escaped.
    const QString uri = "ipp://" + QString::fromLatin1(QUrl::toPercentEncoding(socketPath())) +
                        "/printers/" + queue;
    QProcess process;
    process.start(tool("ipptool"), {"-c", uri, test});
    if (!process.waitForFinished(15000) || process.exitCode() != 0) {
        return {};
    }
    // CSV: the header line, then one name a line, quoted where it holds a blank.
    QStringList names;
    const QByteArray out = process.readAllStandardOutput();
    for (QString line : QString::fromUtf8(out).split('\n')) {
        line = line.trimmed();
        if (line.startsWith('"') && line.endsWith('"') && line.size() >= 2) {
            line = line.mid(1, line.size() - 2);
        }
        names << line;
    }
    if (!names.isEmpty() && names.constLast().isEmpty()) {
        names.removeLast(); // after the last line end
    }
    if (!names.isEmpty()) {
        names.removeFirst(); // the header
    }
    return names;
}

QString PrivateScheduler::log() const {
    QFile file(dir_.filePath("log/error_log"));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromLocal8Bit(file.readAll().right(2000));
}
