#include "ui/desktop/locale_marks.h"

namespace Gui {

NumberText::NumberFormat numberFormatOf(const QLocale& locale) {
    return {locale.decimalPoint().toStdString(), locale.groupSeparator().toStdString()};
}

} // namespace Gui
