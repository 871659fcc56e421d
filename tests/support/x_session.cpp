#include "tests/support/x_session.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QThread>
#include <csignal>
#include <sys/prctl.h>

namespace TestSupport {

namespace {

constexpr int startSeconds = 15;

std::unique_ptr<QProcess> childProcess() {
    auto process = std::make_unique<QProcess>();
    // Ends with the test process, however that ends.
    process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    return process;
}

void end(std::unique_ptr<QProcess>& process) {
    if (!process) {
        return;
    }
    if (process->state() != QProcess::NotRunning) {
        process->terminate();
        if (!process->waitForFinished(3000)) {
            process->kill();
            process->waitForFinished(3000);
        }
    }
    process.reset();
}

} // namespace

XSession::XSession() = default;

XSession::~XSession() {
    end(windowManager_);
    end(server_);
}

bool XSession::start(QSize screen) {
    server_ = childProcess();
    // -displayfd: the server picks a free display number and writes it to its output.
    server_->start(QStringLiteral("Xvfb"),
                   {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                    QStringLiteral("0"),
                    QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height()),
                    QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    if (!server_->waitForStarted(startSeconds * 1000)) {
        qWarning("Xvfb did not start");
        return false;
    }
    QByteArray number;
    const QDeadlineTimer deadline(startSeconds * 1000);
    while (!number.contains('\n') && !deadline.hasExpired() &&
           server_->state() == QProcess::Running) {
        server_->waitForReadyRead(200);
        number += server_->readAllStandardOutput();
    }
    if (!number.contains('\n')) {
        qWarning("Xvfb gave no display number");
        return false;
    }
    display_ = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
    qputenv("DISPLAY", display_.toLatin1());
    qputenv("QT_QPA_PLATFORM", "xcb");
    return startWindowManager();
}

bool XSession::startWindowManager() {
    // Once in a long while openbox never names itself on a fresh server (seen once in many
    // rounds, on a machine at rest, with nothing on openbox's stderr); a second one, started
    // afresh, does. The tests are about the program's windows, not openbox's start.
    constexpr int attempts = 2;
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        if (launchWindowManager()) {
            return true;
        }
        end(windowManager_);
    }
    return false;
}

bool XSession::launchWindowManager() {
    windowManager_ = childProcess();
    windowManager_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    windowManager_->start(QStringLiteral("openbox"), {});
    if (!windowManager_->waitForStarted(startSeconds * 1000)) {
        qWarning("openbox did not start");
        return false;
    }
    const QDeadlineTimer deadline(startSeconds * 1000);
    while (!windowManagerRunning()) {
        if (windowManager_->state() != QProcess::Running) {
            qWarning("openbox ended before it took over the screen (exit status %d)",
                     windowManager_->exitCode());
            return false;
        }
        if (deadline.hasExpired()) {
            qWarning("openbox did not take over the screen within %d s", startSeconds);
            return false;
        }
        QThread::msleep(100);
    }
    return true;
}

void XSession::stopWindowManager() {
    end(windowManager_);
    const QDeadlineTimer deadline(startSeconds * 1000);
    while (windowManagerRunning() && !deadline.hasExpired()) {
        QThread::msleep(100);
    }
}

bool XSession::windowManagerRunning() const {
    // openbox names itself on the root window once it manages the screen, and its check window
    // goes with it.
    const QString check =
        run(QStringLiteral("xprop"),
            {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
    const QString id = check.section(u'#', 1).trimmed();
    if (id.isEmpty()) {
        return false;
    }
    return run(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("_NET_WM_NAME")})
        .contains(QStringLiteral("Openbox"));
}

QString XSession::run(const QString& program, const QStringList& arguments) const {
    QString output;
    return runTool(program, arguments, output) ? output : QString();
}

bool XSession::succeeds(const QString& program, const QStringList& arguments) const {
    QString output;
    return runTool(program, arguments, output);
}

QStringList XSession::windowsNamed(const QString& title) const {
    return run(QStringLiteral("xdotool"),
               {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                u'^' + QRegularExpression::escape(title) + u'$'})
        .split(u'\n', Qt::SkipEmptyParts);
}

QString XSession::windowNamed(const QString& title, int milliseconds) const {
    const QDeadlineTimer deadline(milliseconds);
    do {
        if (const QStringList found = windowsNamed(title); !found.isEmpty()) {
            return found.first();
        }
        QTest::qWait(50);
    } while (!deadline.hasExpired());
    return {};
}

bool XSession::becomesActive(const QString& window, int milliseconds) const {
    const QDeadlineTimer deadline(milliseconds);
    do {
        if (run(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")}).trimmed() ==
            window) {
            return true;
        }
        QTest::qWait(50);
    } while (!deadline.hasExpired());
    return false;
}

bool XSession::runTool(const QString& program, const QStringList& arguments,
                       QString& output) const {
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display_);
    tool.setProcessEnvironment(environment);
    tool.start(program, arguments);
    if (!tool.waitForFinished(5000) || tool.exitStatus() != QProcess::NormalExit ||
        tool.exitCode() != 0) {
        tool.kill();
        tool.waitForFinished(1000);
        return false;
    }
    output = QString::fromLocal8Bit(tool.readAllStandardOutput());
    return true;
}

} // namespace TestSupport
