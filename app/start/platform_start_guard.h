#pragma once

// Guards the start of Qt's platform: the building of the QApplication and its first screen. A
// display that is named but cannot be opened (no X server behind DISPLAY, say), a platform
// plugin that is not installed or one that finds no device makes Qt print its plugins'
// complaints, in lines of their own and with the bytes of the user's text as they came, and
// abort. While the guard is up, Qt's messages are held back, and so is what libraries write to
// stderr themselves (libwayland, EGL). On a failure the program instead says in one line what it
// could not start (the display named as the user gave it, the window system's plugin that could
// not be loaded and the loader's reason, or the platform and Qt's reason), with everything from
// outside shown printable (App::printableText), and exits with status 1, without a core dump;
// where the user asked Qt for diagnostics (QT_DEBUG_PLUGINS, QT_LOGGING_RULES,
// QT_FATAL_WARNINGS), Qt's held messages follow the line, printable too. Once the application is
// up and has a screen, what was held goes out as it came.
//
// Before Qt starts, the X server it is to open is asked whether it answers, for at most
// App::xServerAnswerBound: Qt would wait for ever for one that accepts and stays silent. One
// that does not answer fails the start, or is left out where the list of platforms offers
// another (Wayland beside it, in the program's own choice, QT_QPA_PLATFORM or -platform).
//
// What Qt will abort after (a warning under QT_FATAL_WARNINGS) goes out before it does, with all
// that was held; a crash or an abort (SIGABRT, SIGSEGV, SIGBUS, SIGILL) hands what libraries
// wrote to the real stderr first, and the signal then takes its course.

#include <QtGlobal>

namespace App {

struct CommandLine;

class PlatformStartGuard {
public:
    // The program's command line as read, for the display it names, and the arguments Qt is to
    // read (the platform list of a -platform is changed there where X11 is left out).
    PlatformStartGuard(const CommandLine& commandLine, char** argv);
    ~PlatformStartGuard();
    PlatformStartGuard(const PlatformStartGuard&) = delete;
    PlatformStartGuard& operator=(const PlatformStartGuard&) = delete;

    // The QApplication is built: without a screen to show the window on, the start fails as
    // above; otherwise the held messages go on and the guard stands down.
    void started();

private:
    void standDown();

    bool active_ = true;
};

} // namespace App
