#pragma once

#include <QApplication>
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

// The top-level window of that object name, shown or hidden, or none.
inline QWidget* topLevelWindow(const char* name) {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() == QLatin1String(name)) {
            return top;
        }
    }
    return nullptr;
}

// The shown top-level window of that object name, or none: dialogs are hidden, never destroyed,
// so being there says nothing.
inline QWidget* visibleWindow(const char* name) {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() == QLatin1String(name) && top->isVisible()) {
            return top;
        }
    }
    return nullptr;
}
