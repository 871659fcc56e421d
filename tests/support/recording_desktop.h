#pragma once

// A desktop that blocks on nothing: message boxes are answered at once, and every message,
// beep, busy-pointer change and request to end the program is recorded for the test to check.

#include "ui/desktop/desktop.h"
#include "ui/desktop/qt_desktop.h"

#include <QList>
#include <QLocale>
#include <QStringList>

namespace TestSupport {

class RecordingDesktop final : public Gui::Desktop {
public:
    void showMessage(const std::string& prompt) override {
        messages << QString::fromStdString(prompt);
    }
    void beep() override { ++beeps; }
    void setBusyPointer(bool busy) override { busyChanges << busy; }
    // The marks of QLocale(), as on the real desktop, so QLocale::setDefault switches them.
    NumberText::NumberFormat numberFormat() const override {
        return Gui::numberFormatOf(QLocale());
    }
    void endProgram() override { ++programEnds; }

    QStringList messages;
    int beeps = 0;
    QList<bool> busyChanges;
    int programEnds = 0;
};

} // namespace TestSupport
