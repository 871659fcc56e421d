#pragma once

// The decimal and grouping marks of a Qt locale, as the number text of entry/ takes them. Needs
// QtCore alone, so the command line reads the very marks the window does without starting the
// GUI.

#include "entry/number_format.h"

#include <QLocale>

namespace Gui {

// The marks of a Qt locale as UTF-8 text.
NumberText::NumberFormat numberFormatOf(const QLocale& locale);

} // namespace Gui
