#pragma once

// A private X server (Xvfb) with the openbox window manager, for the tests of what a window
// manager does to the windows. Started before the QApplication exists, so the test runs on
// the xcb platform against it; both programs end with the session, and with the test process
// should it die.
//
//     int main(int argc, char** argv) {
//         TestSupport::XSession x;
//         if (!x.start(QSize(1600, 1200))) return 1;   // sets DISPLAY, QT_QPA_PLATFORM=xcb
//         QApplication app(argc, argv);
//         ...
//     }
//
// or, for a test that needs nothing more before its QApplication,
// TALOREN_X_SESSION_TEST_MAIN(TestObject, QSize(1600, 1200), session).

#include <QApplication>
#include <QProcess>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QtTest>
#include <memory>

namespace TestSupport {

class XSession {
public:
    XSession();
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    // The server with a screen of the given size, and the window manager on it.
    bool start(QSize screen);
    bool startWindowManager();
    void stopWindowManager();

    // ":<n>"
    QString display() const { return display_; }

    // Runs an X client tool (xdotool, wmctrl, xprop) against the session, at most a few seconds;
    // its standard output, or an empty text when it failed.
    QString run(const QString& program, const QStringList& arguments) const;
    // The same for a tool whose output does not matter: true when it succeeded.
    bool succeeds(const QString& program, const QStringList& arguments) const;

    // The ids of the visible windows with exactly this title, as xdotool finds them.
    QStringList windowsNamed(const QString& title) const;
    // The first of them once one shows, waited for at most `milliseconds`; empty when none did.
    QString windowNamed(const QString& title, int milliseconds = 10000) const;
    // Whether the window of that id is, or within `milliseconds` becomes, the active one.
    bool becomesActive(const QString& window, int milliseconds = 10000) const;

private:
    // One openbox started and waited for until it manages the screen.
    bool launchWindowManager();
    bool windowManagerRunning() const;
    bool runTool(const QString& program, const QStringList& arguments, QString& output) const;

    std::unique_ptr<QProcess> server_;
    std::unique_ptr<QProcess> windowManager_;
    QString display_;
};

} // namespace TestSupport

// main() of a test under its own X session: the session first, then the QApplication on it;
// `sessionPointer` (an XSession* of the test's) points at the session while the test runs.
#define TALOREN_X_SESSION_TEST_MAIN(TestObject, screenSize, sessionPointer)                        \
    int main(int argc, char** argv) {                                                              \
        TestSupport::XSession x;                                                                   \
        if (!x.start(screenSize)) {                                                                \
            return 1;                                                                              \
        }                                                                                          \
        sessionPointer = &x;                                                                       \
        QApplication application(argc, argv);                                                      \
        TestObject test;                                                                           \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
