#pragma once

// The program's GUI (the window, and --pdf's printed page) lives in a module of its own,
// taloren-gui.so, which main() loads only when it needs it: what the command line answers
// without a window then starts without Qt's GUI libraries, whose loading alone takes longer
// than the whole answer. The module lies beside the program in the build tree and in the
// program's private library folder once installed. A module that is cut short, is no regular
// file or comes from another version of the program is not called into: the program says so in
// one line and exits with status 1.

namespace App {

struct CommandLine;

// Loads the module and runs it on the command line; its exit status, or 1 with a message when
// the module cannot be loaded.
int runGuiModule(const CommandLine& commandLine, int argc, char** argv);

} // namespace App

// The module's entry point.
extern "C" int taloren_gui_main(int argc, char** argv);

// The module's version mark, Product::guiModuleMark as the module was built; the program calls
// into no module whose mark is not its own.
extern "C" const char* const taloren_gui_version;
