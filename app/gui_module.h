#pragma once

// The program's GUI (the window, and --pdf's printed page) lives in a module of its own,
// taloren-gui.so, which main() loads only when it needs it: what the command line answers
// without a window then starts without Qt's GUI libraries, whose loading alone takes longer
// than the whole answer. The module lies beside the program in the build tree and in the
// program's private library folder once installed.

namespace App {

// Loads the module and runs it on the command line; its exit status, or 1 with a message when
// the module cannot be loaded.
int runGuiModule(int argc, char** argv);

} // namespace App

// The module's entry point.
extern "C" int taloren_gui_main(int argc, char** argv);
