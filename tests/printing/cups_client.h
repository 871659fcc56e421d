#pragma once

// The program under test as a child process, so that CUPS_SERVER is in place before Qt's print
// plugin and libcups first read it. It drives the real Print dialog over the installed printers
// and prints the worked recipe (MES at pH 6.5, 50 mM, 100 ml), writing what happened to stdout:
//   log: <call>      each call on the main window and the desktop, in order
//   entries: a|b     the printer list, then selected: <position>, current: <name>, visible: 0|1
//
// Scenarios:
//   list                                  show the dialog and report
//   print <position> <copies> [step ...] [tool ...]
//                                         show the dialog, choose the printer at the position,
//                                         take the steps, run the CUPS tool (with -h taken from
//                                         CUPS_SERVER), type the copies and press Print; the tool
//                                         wait-for-parent says "ready" and waits for a line on
//                                         stdin instead. The steps, in any number and order:
//                                         idle (the event loop runs a while, as when the user
//                                         reads the dialog; the page is drawn ahead then),
//                                         choose <position> (another printer chosen) and
//                                         volume <ml> (what the print is to be from now on)
//   print <position> <copies> pause-after <n>
//                                         the same without a tool, but once n copies are
//                                         through the print says "ready" and waits for a line

#include <QStringList>

int runCupsClient(const QStringList& arguments);
