#pragma once

// The main window's controls and menus, made with their object names, captions, tab order and
// designed places in twips, and the window's own designed place on the screen. The window
// connects their events.

class QAction;
class QLabel;
class QMainWindow;
class QMenuBar;
class QPlainTextEdit;

namespace Gui {

class BufferList;
class Desktop;
class EntryLineEdit;

struct MainWindowControls {
    EntryLineEdit* txtPH = nullptr;
    EntryLineEdit* txtConc = nullptr;
    EntryLineEdit* txtVolume = nullptr;
    BufferList* lstBuffers = nullptr;
    QLabel* lblRecipe = nullptr;
    QPlainTextEdit* txtRecipe = nullptr;
};

struct MainWindowMenus {
    QAction* filePrint = nullptr;
    QAction* fileClose = nullptr;
    QAction* helpAbout = nullptr;
};

// The client area and every control in it, in tab order.
MainWindowControls createMainWindowControls(QMainWindow& window, const Desktop& desktop);
// File (Print, a separator, Close) and Help (About), with their access keys.
MainWindowMenus createMainWindowMenus(QMenuBar& menuBar);
// Fixes the window's size and puts its client area at the designed place.
void placeMainWindow(QMainWindow& window);

} // namespace Gui
