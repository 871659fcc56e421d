#pragma once

// Guards the building of the QApplication. A display that is named but cannot be opened (no X
// server behind DISPLAY, say) makes Qt print its platform plugin's complaints and abort. While
// the guard is up, Qt's messages are held back; on that fatal one the program instead says in
// one line which display it could not open and exits with status 1, without a core dump. Once
// the application is up, the held messages go on to the usual handler.

#include <QtGlobal>

namespace App {

class PlatformStartGuard {
public:
    PlatformStartGuard();
    ~PlatformStartGuard();
    PlatformStartGuard(const PlatformStartGuard&) = delete;
    PlatformStartGuard& operator=(const PlatformStartGuard&) = delete;

    // The QApplication is built: pass the held messages on and stand down.
    void started();

private:
    QtMessageHandler previous_;
    bool active_ = true;
};

} // namespace App
