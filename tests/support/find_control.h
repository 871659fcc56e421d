#pragma once

#include <QString>
#include <QWidget>
#include <QtGlobal>

// A control of a window by its object name, as the tests and accessibility tools find them. A
// missing control ends the test at once: every later check would only fail less clearly.
template <typename T = QWidget> T* findControl(const QWidget& window, const char* name) {
    T* found = window.findChild<T*>(QString::fromUtf8(name));
    if (!found)
        qFatal("no control %s", name);
    return found;
}
