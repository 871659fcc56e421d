#pragma once

// Guards the building of the QApplication. A display that is named but cannot be opened (no X
// server behind DISPLAY, say) makes Qt print its platform plugin's complaints and abort. While
// the guard is up, Qt's messages are held back; on that fatal one the program instead says in
// one line which display it could not open, named as the user gave it, and exits with status 1,
// without a core dump. When the failure is another one (a platform plugin that is not
// installed), Qt's own messages go out as they are, and the exit is the same. Once the
// application is up, the held messages go on to the usual handler.

#include <QtGlobal>

namespace App {

class PlatformStartGuard {
public:
    // The program's arguments, as main() has them, for the display they name.
    PlatformStartGuard(int argc, const char* const* argv);
    ~PlatformStartGuard();
    PlatformStartGuard(const PlatformStartGuard&) = delete;
    PlatformStartGuard& operator=(const PlatformStartGuard&) = delete;

    // The QApplication is built: pass the held messages on and stand down.
    void started();

private:
    bool active_ = true;
};

} // namespace App
