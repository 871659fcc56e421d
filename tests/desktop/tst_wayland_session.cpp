// The program in Wayland sessions, under a weston of the test's own nested in a private X server
// (Xvfb, started and ended here) through weston's X11 backend, so that xdotool can
// type and click into the compositor's output and the screen can be read back:
//
// - With X11 beside Wayland (DISPLAY and WAYLAND_DISPLAY both set) the program runs on X11 and
//   opens at its designed place; a platform the user chose is kept; where DISPLAY names an X
//   server that does not answer, it runs on Wayland.
// - On Wayland alone it starts, and a click on each button of the title bars that Qt draws
//   there (but the main window's close button) leaves it running with what was typed; About
//   and Print open and close, and a print reaches a private CUPS.
//
// Windows on Wayland are placed by the compositor, at random; they are found on the screen: the
// compositor's backdrop is plain, the main window is the only thing on it at first, and About
// is found by the grey box of its text.

#include "tests/printing/job_listener.h"
#include "tests/printing/private_scheduler.h"
#include "tests/support/stoppable_x_server.h"
#include "tests/support/x_session.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <csignal>
#include <memory>
#include <sys/prctl.h>
#include <vector>

using TestSupport::XSession;

namespace {

XSession* session = nullptr;

constexpr QRgb backdrop = qRgb(0x20, 0x40, 0x80);
const QSize outputSize(1200, 900);
// Qt's title bar on Wayland: 3 pixels of frame left, right and below, 30 above; its buttons, 18
// wide with 5 between them, end 8 pixels before the right edge.
constexpr int titleBarMiddle = 15;
int closeButtonX(int frameWidth) {
    return frameWidth - 8 - 9;
}
int maximiseButtonX(int frameWidth) {
    return frameWidth - 8 - 18 - 5 - 9;
}
int minimiseButtonX(int frameWidth) {
    return frameWidth - 8 - 2 * (18 + 5) - 9;
}
// About's text box: light grey, 300 and 285 twips into the client area, 30 + 3 into the frame.
constexpr QRgb aboutGrey = qRgb(192, 192, 192);
const QPoint aboutTextInFrame(3 + 20, 30 + 19);
// About's OK button, its middle within the frame.
const QPoint aboutOkInFrame(3 + 118 + 40, 30 + 315 + 12);

std::unique_ptr<QProcess> childProcess() {
    auto process = std::make_unique<QProcess>();
    process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    return process;
}

void end(QProcess& process) {
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished(3000);
    }
}

// The environment of a program started here: none of the test's own display settings.
QProcessEnvironment cleanEnvironment() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR",
                             "XDG_SESSION_TYPE", "QT_SCALE_FACTOR"})
        environment.remove(QLatin1String(name));
    return environment;
}

QRect drawnArea(const QImage& image);

// The top-left corner of an X window on the session's server.
QPoint xWindowCorner(const QString& id) {
    const QString info = session->run("xwininfo", {"-id", id});
    const auto value = [&info](const char* label) {
        const QRegularExpression line(QString("%1:\\s*(-?\\d+)").arg(label));
        return line.match(info).captured(1).toInt();
    };
    return {value("Absolute upper-left X"), value("Absolute upper-left Y")};
}

// A weston nested in the session's X server, with its socket in a private runtime folder.
class Compositor {
public:
    ~Compositor() {
        if (weston_)
            end(*weston_);
    }

    QString start() {
        if (!dir_.isValid())
            return "no temporary folder";
        // A runtime folder is the user's alone.
        QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile config(dir_.filePath("weston.ini"));
        if (!config.open(QIODevice::WriteOnly))
            return "cannot write weston.ini";
        config.write("[core]\nshell=desktop-shell.so\nidle-time=0\n\n"
                     "[shell]\nbackground-image=\nbackground-color=0xff204080\n"
                     "panel-position=none\n\n"
                     "[input-method]\npath=\n");
        config.close();

        weston_ = childProcess();
        QProcessEnvironment environment = cleanEnvironment();
        environment.insert("DISPLAY", session->display());
        environment.insert("XDG_RUNTIME_DIR", dir_.path());
        weston_->setProcessEnvironment(environment);
        weston_->setProcessChannelMode(QProcess::MergedChannels);
        weston_->start("weston",
                       {"--config=" + config.fileName(), "--backend=x11-backend.so", "--use-pixman",
                        "--socket=" + socket(), QString("--width=%1").arg(outputSize.width()),
                        QString("--height=%1").arg(outputSize.height())});
        if (!weston_->waitForStarted(10000))
            return "weston did not start";
        const QString socketPath = dir_.filePath(socket());
        QString windowId;
        const bool up = QTest::qWaitFor(
            [&] {
                if (weston_->state() != QProcess::Running)
                    return true;
                windowId = session
                               ->run("xdotool",
                                     {"search", "--onlyvisible", "--class", "^Weston Compositor$"})
                               .section('\n', 0, 0)
                               .trimmed();
                return QFile::exists(socketPath) && !windowId.isEmpty();
            },
            15000);
        if (!up || weston_->state() != QProcess::Running)
            return "weston did not come up: " + QString::fromLocal8Bit(weston_->readAll());
        // Where the output window lies, and the keyboard there.
        origin_ = xWindowCorner(windowId);
        session->succeeds("xdotool", {"windowfocus", "--sync", windowId});
        // Ready once its shell has drawn the backdrop.
        if (!QTest::qWaitFor([this] { return drawnArea(output()).isNull(); }, 10000))
            return "weston drew no backdrop";
        return {};
    }

    QString socket() const { return QStringLiteral("taloren-test"); }
    QString runtimeDir() const { return dir_.path(); }
    // The environment of a program started here as this compositor's client.
    QProcessEnvironment clientEnvironment() const {
        QProcessEnvironment environment = cleanEnvironment();
        environment.insert("WAYLAND_DISPLAY", socket());
        environment.insert("XDG_RUNTIME_DIR", runtimeDir());
        return environment;
    }
    QString log() { return weston_ ? QString::fromLocal8Bit(weston_->readAll()) : QString(); }

    // The compositor's output as it is on the screen now.
    QImage output() const {
        // The pointer is drawn by the compositor: put it into a corner, out of the windows' way.
        pointTo(QPoint(outputSize.width() - 1, outputSize.height() - 1));
        QTest::qWait(150);
        return QGuiApplication::primaryScreen()
            ->grabWindow(0, origin_.x(), origin_.y(), outputSize.width(), outputSize.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }

    // The compositor moves its pointer by the X pointer's steps, stopping at the output's
    // edges, so the two drift apart. Moved to the far corner and then to the near one, the
    // compositor's pointer comes to a stop there too, and from there they go alike.
    void pointTo(QPoint inOutput) const {
        for (const QPoint step :
             {QPoint(outputSize.width() - 1, outputSize.height() - 1), QPoint(0, 0), inOutput}) {
            const QPoint at = origin_ + step;
            session->succeeds("xdotool",
                              {"mousemove", QString::number(at.x()), QString::number(at.y())});
            QTest::qWait(30);
        }
    }
    void click(QPoint inOutput) const {
        pointTo(inOutput);
        QTest::qWait(100);
        session->succeeds("xdotool", {"click", "1"});
    }
    // A button of the title bar that Qt draws. Where the pointer came onto the title bar from
    // outside the window after keys were typed, Qt's title bar let the first click there go
    // unanswered; so the pointer goes by a click into the window first (on a part where a
    // click changes nothing), and from there straight to the button.
    void clickTitleButton(QPoint inside, QPoint button) const {
        click(inside);
        QTest::qWait(200);
        const QPoint at = origin_ + button;
        session->succeeds("xdotool",
                          {"mousemove", QString::number(at.x()), QString::number(at.y())});
        QTest::qWait(200);
        session->succeeds("xdotool", {"click", "1"});
    }

private:
    QTemporaryDir dir_;
    std::unique_ptr<QProcess> weston_;
    QPoint origin_;
};

// Everything on the output but the backdrop: the rows and columns with 50 pixels or more of
// something else, which leaves out the pointer the compositor draws.
QRect drawnArea(const QImage& image) {
    std::vector<int> inRow(image.height()), inColumn(image.width());
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if ((line[x] & 0xffffff) != (backdrop & 0xffffff)) {
                ++inRow[y];
                ++inColumn[x];
            }
        }
    }
    const auto first = [](const std::vector<int>& counts) {
        const auto at = std::find_if(counts.begin(), counts.end(), [](int n) { return n >= 50; });
        return at == counts.end() ? -1 : static_cast<int>(at - counts.begin());
    };
    const auto last = [](const std::vector<int>& counts) {
        const auto at = std::find_if(counts.rbegin(), counts.rend(), [](int n) { return n >= 50; });
        return at == counts.rend() ? -1 : static_cast<int>(counts.rend() - at) - 1;
    };
    if (first(inRow) < 0 || first(inColumn) < 0)
        return {};
    return QRect(QPoint(first(inColumn), first(inRow)), QPoint(last(inColumn), last(inRow)));
}

// The top-left corner of About's grey text box: a grey line 200 pixels long at least.
std::optional<QPoint> aboutTextCorner(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        int run = 0;
        for (int x = 0; x < image.width(); ++x) {
            run = (line[x] & 0xffffff) == (aboutGrey & 0xffffff) ? run + 1 : 0;
            if (run == 200)
                return QPoint(x - 199, y);
        }
    }
    return std::nullopt;
}

// The program under test, asked for its state on its standard input.
class Program {
public:
    Program() : process_(childProcess()) {}
    ~Program() { end(*process_); }

    bool start(const QString& path, const QProcessEnvironment& environment,
               const QStringList& arguments = {}) {
        process_->setProcessEnvironment(environment);
        process_->setProcessChannelMode(QProcess::SeparateChannels);
        process_->start(path, arguments);
        return process_->waitForStarted(10000);
    }
    bool running() const { return process_->state() == QProcess::Running; }

    // One line of answer, or empty when none came within two seconds.
    QString ask(const QString& question) {
        if (!running())
            return {};
        process_->write((question + '\n').toUtf8());
        QString line;
        (void)QTest::qWaitFor(
            [&] {
                if (process_->canReadLine()) {
                    line = QString::fromUtf8(process_->readLine()).trimmed();
                    return true;
                }
                return !running();
            },
            2000);
        return line;
    }
    // The value of one field of the answer to "state".
    QString state(const QString& name) {
        for (const QString& pair : ask("state").split(' '))
            if (pair.startsWith(name + '='))
                return pair.mid(name.size() + 1);
        return {};
    }
    QString errors() { return QString::fromLocal8Bit(process_->readAllStandardError()); }

private:
    std::unique_ptr<QProcess> process_;
};

// The X window of the main window, once it is mapped on the session's server.
QString mainXWindow(int waitMs) {
    QString id;
    (void)QTest::qWaitFor(
        [&id] {
            id = session->run("xdotool", {"search", "--onlyvisible", "--name", "^Taloren Morvane$"})
                     .section('\n', 0, 0)
                     .trimmed();
            return !id.isEmpty();
        },
        waitMs);
    return id;
}

} // namespace

class TestWaylandSession : public QObject {
    Q_OBJECT

private slots:
    void besideX11TheProgramRunsOnX11AtItsPlace();
    void aChosenWaylandPlatformIsKept();
    void besideADisplayThatDoesNotAnswerTheProgramRunsOnWayland_data();
    void besideADisplayThatDoesNotAnswerTheProgramRunsOnWayland();
    void onWaylandAloneTitleBarButtonsKeepTheProgram();
};

void TestWaylandSession::besideX11TheProgramRunsOnX11AtItsPlace() {
    // Where the window opens in an X11 session of its own.
    QPoint designed;
    {
        Program alone;
        QProcessEnvironment environment = cleanEnvironment();
        environment.insert("DISPLAY", session->display());
        QVERIFY(alone.start(TALOREN_PROGRAM, environment));
        const QString id = mainXWindow(10000);
        QVERIFY2(!id.isEmpty(), qPrintable(alone.errors()));
        designed = xWindowCorner(id);
    }
    QTRY_VERIFY_WITH_TIMEOUT(mainXWindow(0).isEmpty(), 5000);
    // The client area's designed corner is 1755 twips from the left; the menu bar lies above it.
    QCOMPARE(designed.x(), 117);

    Compositor compositor;
    const QString failure = compositor.start();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    Program program;
    QProcessEnvironment environment = compositor.clientEnvironment();
    environment.insert("DISPLAY", session->display());
    environment.insert("XDG_SESSION_TYPE", "wayland");
    QVERIFY(program.start(TALOREN_PROGRAM, environment));
    const QString id = mainXWindow(10000);
    QVERIFY2(!id.isEmpty(), qPrintable("no X11 window: " + program.errors()));
    QCOMPARE(xWindowCorner(id), designed);
    QVERIFY(program.running());
}

void TestWaylandSession::aChosenWaylandPlatformIsKept() {
    Compositor compositor;
    const QString failure = compositor.start();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    Program program;
    QProcessEnvironment environment = compositor.clientEnvironment();
    environment.insert("DISPLAY", session->display());
    environment.insert("QT_QPA_PLATFORM", "wayland");
    QVERIFY(program.start(WAYLAND_TARGET, environment));
    QCOMPARE(program.state("platform"), "wayland");
    QTRY_VERIFY_WITH_TIMEOUT(!drawnArea(compositor.output()).isEmpty(), 5000);
    QVERIFY(mainXWindow(0).isEmpty());
}

void TestWaylandSession::besideADisplayThatDoesNotAnswerTheProgramRunsOnWayland_data() {
    QTest::addColumn<bool>("stopped"); // an X server that is stopped, or else one that is gone
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("X server gone") << false << QStringList{};
    // It accepts the connection and never answers: the program waits a few seconds for it.
    QTest::newRow("X server stopped") << true << QStringList{};
    // The user's own list, where X11 comes first.
    QTest::newRow("X server stopped, -platform xcb;wayland")
        << true << QStringList{"-platform", "xcb;wayland"};
}

// A DISPLAY left from another session, naming an X server that is gone or stopped, next to a
// working compositor: the program opens its window there instead of giving up.
void TestWaylandSession::besideADisplayThatDoesNotAnswerTheProgramRunsOnWayland() {
    QFETCH(bool, stopped);
    QFETCH(QStringList, arguments);
    TestSupport::StoppableXServer stoppedServer;
    int dead = 4711;
    if (stopped) {
        dead = stoppedServer.start();
        QVERIFY2(dead != -1, "Xvfb did not start");
        stoppedServer.stop();
    } else {
        while (QFile::exists(QString("/tmp/.X11-unix/X%1").arg(dead)) ||
               QFile::exists(QString("/tmp/.X%1-lock").arg(dead)))
            ++dead;
    }
    Compositor compositor;
    const QString failure = compositor.start();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    Program program;
    QProcessEnvironment environment = compositor.clientEnvironment();
    environment.insert("DISPLAY", QString(":%1").arg(dead));
    environment.insert("XDG_SESSION_TYPE", "wayland");
    QVERIFY(program.start(TALOREN_PROGRAM, environment, arguments));
    // Each look at the output takes a while: waited for by the clock, not by counted tries.
    // A stopped server is given up after 5 seconds.
    const bool shown = QTest::qWaitFor(
        [&] { return !program.running() || !drawnArea(compositor.output()).isEmpty(); },
        stopped ? 20000 : 10000);
    QVERIFY2(program.running(), qPrintable("the program ended: " + program.errors()));
    QVERIFY2(shown, "no window on the compositor");
    QVERIFY(mainXWindow(0).isEmpty());
}

void TestWaylandSession::onWaylandAloneTitleBarButtonsKeepTheProgram() {
    QTemporaryDir jobsDir;
    QVERIFY(jobsDir.isValid());
    PrivateScheduler scheduler;
    const QString cupsFailure = scheduler.start();
    QVERIFY2(cupsFailure.isEmpty(), qPrintable(cupsFailure));
    JobListener printer(jobsDir.path());
    QVERIFY2(scheduler.addQueue("lab", printer.port()) && scheduler.makeDefault("lab"),
             qPrintable(scheduler.log()));

    Compositor compositor;
    const QString failure = compositor.start();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    Program program;
    QProcessEnvironment environment = compositor.clientEnvironment();
    environment.insert("QT_QPA_PLATFORM", "wayland");
    environment.insert("CUPS_SERVER", scheduler.socketPath());
    QVERIFY(program.start(WAYLAND_TARGET, environment));
    QCOMPARE(program.state("platform"), "wayland");

    // The main window alone on the output, once it has come to rest.
    QRect main;
    QTRY_VERIFY_WITH_TIMEOUT((main = drawnArea(compositor.output())).width() > 300, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(drawnArea(compositor.output()), main, 3000);

    session->succeeds("xdotool", {"type", "--delay", "30", "7.2\t50\t100\t"});
    const auto typed = [&program] {
        return program.state("ph") == "7.2" && program.state("conc") == "50.00" &&
               program.state("volume") == "100";
    };
    QTRY_VERIFY_WITH_TIMEOUT(typed(), 3000);

    // The recipe box, read-only, near the main window's bottom.
    const auto recipeBox = [](const QRect& frame) {
        return frame.topLeft() + QPoint(frame.width() / 2, frame.height() - 40);
    };
    const auto titleButton = [](const QRect& frame, int x) {
        return frame.topLeft() + QPoint(x, titleBarMiddle);
    };
    // After a click: still running, with the typed values. Empty when so.
    const auto stillThere = [&](const char* step) -> QString {
        // A program that lost its connection takes a moment to end.
        QTest::qWait(2000);
        if (!program.running())
            return QString(step) + ": the program ended: " + program.errors() + compositor.log();
        return typed() ? QString() : QString(step) + ": the typed values are gone";
    };
    const auto check = [](const QString& failure) {
        if (!failure.isEmpty())
            QTest::qFail(qPrintable(failure), __FILE__, __LINE__);
        return failure.isEmpty();
    };

    // Main window: maximise, twice; it shows as it was, where it was.
    for (int round = 0; round < 2; ++round) {
        compositor.clickTitleButton(recipeBox(main),
                                    titleButton(main, maximiseButtonX(main.width())));
        if (!check(stillThere("main window's maximise button")))
            return;
        QTRY_COMPARE_WITH_TIMEOUT(drawnArea(compositor.output()), main, 3000);
    }

    // About, by its menu with the keyboard.
    const auto openAbout = [&]() -> std::optional<QRect> {
        // The menu's key once the menu is open: a busy compositor passes the keys on late.
        session->succeeds("xdotool", {"key", "alt+h"});
        if (!QTest::qWaitFor([&] { return program.state("menu") == "Help"; }, 5000)) {
            qWarning("the Help menu did not open");
            return std::nullopt;
        }
        session->succeeds("xdotool", {"key", "a"});
        std::optional<QPoint> text;
        (void)QTest::qWaitFor(
            [&] { return (text = aboutTextCorner(compositor.output())).has_value(); }, 5000);
        if (!text) {
            qWarning("About is not on the output; the program says about=%s",
                     qPrintable(program.state("about")));
            return std::nullopt;
        }
        return QRect(*text - aboutTextInFrame, QSize(333, 389));
    };
    std::optional<QRect> about = openAbout();
    QVERIFY2(about, "About did not show");
    QCOMPARE(program.state("about"), "1");
    QCOMPARE(program.state("main"), "0");

    compositor.clickTitleButton(about->topLeft() + aboutTextInFrame + QPoint(100, 100),
                                titleButton(*about, maximiseButtonX(about->width())));
    if (!check(stillThere("About's maximise button")))
        return;
    QTRY_VERIFY_WITH_TIMEOUT(
        aboutTextCorner(compositor.output()) == about->topLeft() + aboutTextInFrame, 3000);
    QCOMPARE(program.state("about"), "1");
    QCOMPARE(program.state("main"), "0");

    // Minimised, it still holds the main window, and a click there brings it back.
    compositor.clickTitleButton(about->topLeft() + aboutTextInFrame + QPoint(100, 100),
                                titleButton(*about, minimiseButtonX(about->width())));
    if (!check(stillThere("About's minimise button")))
        return;
    QTRY_VERIFY_WITH_TIMEOUT(!aboutTextCorner(compositor.output()), 3000);
    QCOMPARE(program.state("main"), "0");
    compositor.click(QPoint(main.center().x(), main.bottom() - 10));
    QTRY_VERIFY_WITH_TIMEOUT(aboutTextCorner(compositor.output()).has_value(), 3000);
    QCOMPARE(program.state("about"), "1");
    QCOMPARE(program.state("main"), "0");
    about = QRect(*aboutTextCorner(compositor.output()) - aboutTextInFrame, about->size());

    // Its close button, which Qt draws there, is a close request, which About leaves
    // unanswered as it has no close button: it still shows, holding the main window.
    compositor.clickTitleButton(about->topLeft() + aboutTextInFrame + QPoint(100, 100),
                                titleButton(*about, closeButtonX(about->width())));
    if (!check(stillThere("About's close button")))
        return;
    QCOMPARE(program.state("about"), "1");
    QCOMPARE(program.state("main"), "0");
    QCOMPARE(aboutTextCorner(compositor.output()), about->topLeft() + aboutTextInFrame);

    // OK closes it; the next Help > About shows it again.
    compositor.click(about->topLeft() + aboutOkInFrame);
    QTRY_COMPARE_WITH_TIMEOUT(program.state("about"), "0", 3000);
    QCOMPARE(program.state("main"), "1");
    QTRY_VERIFY_WITH_TIMEOUT(!aboutTextCorner(compositor.output()), 3000);

    about = openAbout();
    QVERIFY2(about, "About did not show again");
    compositor.click(about->topLeft() + aboutOkInFrame);
    QTRY_COMPARE_WITH_TIMEOUT(program.state("about"), "0", 3000);
    QCOMPARE(program.state("main"), "1");
    QTRY_COMPARE_WITH_TIMEOUT(drawnArea(compositor.output()), main, 3000);

    // File > Print, and Enter prints on the default printer.
    session->succeeds("xdotool", {"key", "alt+f"});
    QTRY_COMPARE_WITH_TIMEOUT(program.state("menu"), "file", 5000);
    session->succeeds("xdotool", {"key", "p"});
    QTRY_COMPARE_WITH_TIMEOUT(program.state("print"), "1", 5000);
    QCOMPARE(program.state("main"), "0");
    QTest::qWait(500);
    session->succeeds("xdotool", {"key", "Return"});
    QVERIFY2(printer.waitForJobs(1, 20000), qPrintable(scheduler.log()));
    QTRY_COMPARE_WITH_TIMEOUT(program.state("print"), "0", 5000);
    QCOMPARE(program.state("main"), "1");
    QProcess pdftotext;
    pdftotext.start("pdftotext", {printer.jobs().first(), "-"});
    QVERIFY(pdftotext.waitForFinished(10000));
    const QString page = QString::fromUtf8(pdftotext.readAllStandardOutput());
    QVERIFY2(page.contains("To obtain 100 ml of 50 mM Phosphate buffer"), qPrintable(page));

    // Last, the main window's minimise button: the program goes on.
    compositor.clickTitleButton(recipeBox(main), titleButton(main, minimiseButtonX(main.width())));
    if (!check(stillThere("main window's minimise button")))
        return;
}

int main(int argc, char** argv) {
    XSession x;
    if (!x.start(QSize(1600, 1200)))
        return 1;
    // No window manager: the compositor's window is then the X11 session's only one, and gets
    // every click whole (with one, the first click into it only focused it).
    x.stopWindowManager();
    session = &x;
    QApplication application(argc, argv);
    TestWaylandSession test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_wayland_session.moc"
