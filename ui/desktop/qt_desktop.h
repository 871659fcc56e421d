#pragma once

#include "ui/desktop/busy_input_filter.h"
#include "ui/desktop/desktop.h"
#include "ui/desktop/locale_marks.h"

namespace Gui {

// The desktop as Qt offers it. Number marks come from QLocale(), so the default set with
// QLocale::setDefault wins, and otherwise the system locale (LC_ALL, LC_NUMERIC, LANG).
class QtDesktop final : public Desktop {
public:
    void showMessage(const std::string& prompt) override;
    void beep() override;
    void setBusyPointer(bool busy) override;
    void betweenCopies() override;
    NumberText::NumberFormat numberFormat() const override;
    void endProgram() override;

private:
    bool busy_ = false;
    // What the user does during a print acts neither then nor afterwards.
    BusyInputFilter busyInput_;
};

} // namespace Gui
