#pragma once

// The set-up every test of the main window shares: a desktop that records instead of blocking,
// a watchdog that closes any modal window, and the real main window, shown and active. It finds
// the window's controls by object name and types values into the entry fields as a user does.
//
//     MainWindowFixture fixture;       // in init(); nothing shown yet
//     fixture.open();                  // the window, on the recording desktop
//     fixture.enter("7", "50", "100"); // each field typed and left with Tab
//     QCOMPARE(fixture.child<QLabel>("lblRecipe")->text(), ...);
//     fixture.close();                 // in cleanup(), then check fixture.unexpectedModals()

#include "tests/support/find_control.h"
#include "tests/support/modal_watchdog.h"
#include "tests/support/recording_desktop.h"
#include "ui/windows/frm_main.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace TestSupport {

class MainWindowFixture {
public:
    MainWindowFixture();
    ~MainWindowFixture();
    MainWindowFixture(const MainWindowFixture&) = delete;
    MainWindowFixture& operator=(const MainWindowFixture&) = delete;

    // Creates the main window on the given desktop (the recording one unless given), shows it
    // and waits until it is active; a window opened before is closed first. False when it did
    // not become active.
    bool open();
    bool open(Gui::Desktop& on);
    // Destroys the main window, and with it its dialogs.
    void close();

    Gui::FrmMain* window() const { return window_.get(); }

    // A control of the main window by its object name; a missing one ends the test at once.
    template <typename T = QWidget> T* child(const char* name) const {
        return findControl<T>(*window_, name);
    }

    // For each entry field in turn: a click into it, its text removed (Ctrl+A, Delete), the
    // value typed key by key, and Tab to leave it.
    void enter(const QString& pH, const QString& concentration, const QString& volume);

    // What the user sees of the window, in this order: the pH, concentration and volume fields,
    // the chosen entry ("(none)"), the recipe's caption and text, and "focus <object name>"
    // ("focus (none)"), for comparing the window before and after what should not change it.
    QStringList whatTheUserSees() const;

    // What the watchdog had to close, one text each, joined for a test's message; empty when no
    // modal window turned up.
    QString unexpectedModals() const;

    RecordingDesktop desktop;
    ModalWatchdog watchdog;

private:
    std::unique_ptr<Gui::FrmMain> window_;
};

} // namespace TestSupport
