// The program during a long print, under a private X server with openbox and with a private
// CUPS scheduler: while 100 copies go out, the window manager's ping to the main window is
// answered within a second, and keys typed meanwhile wait for the print to end, so that none
// starts a second print.

#include "product_facts.h"
#include "tests/printing/job_listener.h"
#include "tests/printing/private_scheduler.h"
#include "tests/support/x_session.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QStandardPaths>
#include <QtTest>
#include <memory>
#include <unistd.h>

namespace {

TestSupport::XSession* session = nullptr;

// The system's Python, which Debian's python3-xlib belongs to.
QString python() {
    return QStandardPaths::findExecutable("python3", {"/usr/bin", "/bin"});
}

// Runs xdotool against the session; true when it succeeded.
bool xdotool(const QStringList& arguments) {
    return session->succeeds(QStringLiteral("xdotool"), arguments);
}

} // namespace

class TestPrintResponsive : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void windowAnswersAndKeysWaitDuringALongPrint();

private:
    std::unique_ptr<PrivateScheduler> scheduler;
    std::unique_ptr<QTemporaryDir> jobsDir;
    std::unique_ptr<JobListener> listener;
    std::unique_ptr<QProcess> program;
};

void TestPrintResponsive::initTestCase() {
    if (geteuid() != 0) {
        QSKIP("a private CUPS scheduler runs its backends as lp, which needs root");
    }
    QVERIFY2(!python().isEmpty(), "python3");
    QVERIFY2(QProcess::execute(python(), {"-c", "import Xlib"}) == 0, "python3-xlib");
    QVERIFY2(QFile::exists(TALOREN_WM_PING), TALOREN_WM_PING);
}

void TestPrintResponsive::cleanup() {
    if (program) {
        program->kill();
        program->waitForFinished(5000);
        program.reset();
    }
    listener.reset();
    scheduler.reset();
    jobsDir.reset();
}

void TestPrintResponsive::windowAnswersAndKeysWaitDuringALongPrint() {
    scheduler = std::make_unique<PrivateScheduler>();
    const QString failure = scheduler->start();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    jobsDir = std::make_unique<QTemporaryDir>();
    listener = std::make_unique<JobListener>(jobsDir->filePath("beta"));
    QVERIFY(scheduler->addQueue("beta", listener->port()));
    QVERIFY(scheduler->makeDefault("beta"));

    program = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("CUPS_SERVER", scheduler->socketPath());
    environment.insert("DISPLAY", session->display());
    environment.insert("QT_QPA_PLATFORM", "xcb");
    program->setProcessEnvironment(environment);
    program->setProcessChannelMode(QProcess::ForwardedChannels);
    program->start(TALOREN_PROGRAM);
    QVERIFY(program->waitForStarted());

    // The recipe of the first buffer for pH 6.5, 50 mM, 100 ml, then File > Print.
    const QString main = session->windowNamed(QString::fromUtf8(Product::title));
    QVERIFY2(!main.isEmpty(), "the main window did not show");
    QVERIFY(session->becomesActive(main));
    QVERIFY(xdotool({"type", "--delay", "30", "6.5\t50\t100\t"}));
    QVERIFY(xdotool({"key", "--delay", "100", "alt+f", "p"}));
    const QString dialog = session->windowNamed("Print Buffer Recipe");
    QVERIFY2(!dialog.isEmpty(), "the Print dialog did not show");
    QVERIFY(session->becomesActive(dialog));
    // From the printer list to the copies field, whose text Tab selects.
    QVERIFY(xdotool({"key", "Tab"}));
    QVERIFY(xdotool({"type", "--delay", "30", "100"}));

    QProcess ping;
    ping.start(python(), {TALOREN_WM_PING, main, "1"});
    const QDeadlineTimer connected(20000);
    QVERIFY(ping.waitForStarted());
    while (!ping.canReadLine() && ping.state() == QProcess::Running && !connected.hasExpired()) {
        ping.waitForReadyRead(100);
    }
    const QByteArray ready = ping.readLine();
    QVERIFY2(ready == "ready\n", ready + ping.readAllStandardError());

    QVERIFY(xdotool({"key", "Return"}));
    // The print has begun once the scheduler has its first job.
    const QDeadlineTimer begun(20000);
    while (scheduler->jobs().isEmpty() && !begun.hasExpired()) {
        QTest::qWait(5);
    }
    QVERIFY2(!scheduler->jobs().isEmpty(), qPrintable(scheduler->log()));
    ping.write("go\n");
    QVERIFY(ping.waitForFinished(5000));
    const QString answer = QString::fromUtf8(ping.readAllStandardOutput()).trimmed();
    const qsizetype sentAtAnswer = scheduler->jobs().size();
    // Keys during the print: Enter would press Print again in a dialog that could take it, a
    // digit would change the copies, Esc would cancel.
    QVERIFY(xdotool({"key", "Return", "5", "Escape", "Return"}));
    const qsizetype sentAtKeys = scheduler->jobs().size();

    qInfo("ping %s; %lld of 100 copies sent then, %lld when the keys were typed",
          qPrintable(answer), static_cast<long long>(sentAtAnswer),
          static_cast<long long>(sentAtKeys));
    QVERIFY2(answer.startsWith("answered "), qPrintable(answer));
    QVERIFY2(answer.section(' ', 1).toInt() < 1000, qPrintable(answer));
    // The answer came while copies were still to go, and so did the keys.
    QVERIFY2(sentAtAnswer < 100, qPrintable(QString::number(sentAtAnswer)));
    QVERIFY2(sentAtKeys < 100, qPrintable(QString::number(sentAtKeys)));

    const QDeadlineTimer done(60000);
    while (scheduler->jobs().size() < 100 && !done.hasExpired()) {
        QTest::qWait(100);
    }
    // Time for a second print to show, should the keys have started one.
    QTest::qWait(2000);
    QCOMPARE(scheduler->jobs().size(), 100);
    QVERIFY(session->windowNamed("Print Buffer Recipe", 0).isEmpty());
    QVERIFY(session->becomesActive(main));
}

TALOREN_X_SESSION_TEST_MAIN(TestPrintResponsive, QSize(1280, 1024), session)

#include "tst_print_responsive.moc"
