#pragma once

// Real input through the X server for a test whose program runs in the test's own process:
// xdotool commands run while the program goes on taking its events, and the points on the screen
// that a user's pointer goes to.
//
//     QVERIFY(xdotool(mouseTo(centreOf(*field)) + QStringList{"click", "1"}));

#include "tests/support/main_window_fixture.h"

#include <QListWidget>
#include <QPoint>
#include <QStringList>
#include <QWidget>

namespace TestSupport {

// Runs xdotool with the commands, taking the program's events meanwhile; true when it succeeded.
bool xdotool(const QStringList& commands);

// The xdotool command that moves the pointer to a point on the screen.
QStringList mouseTo(QPoint at);

// The middle of a widget, on the screen.
QPoint centreOf(const QWidget& widget);

// The middle of a list's entry, on the screen.
QPoint entryOf(const QListWidget& list, int row);

// As a user enters the worked example, by real clicks and keys: a click into the pH field, 6.5,
// 50 and 100 typed and each field left with Tab, and a click on the list's third entry, MES.
// A step that does not take fails the test; the caller checks QTest::currentTestFailed().
void enterValuesAndChooseMes(const MainWindowFixture& fixture);

} // namespace TestSupport
