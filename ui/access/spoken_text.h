#pragma once

// What a screen reader reads for the controls whose visible text is laid out for the eye: list
// entries padded into columns, captions ending in a colon, and the recipe's working steps, which
// the list speaks so the user hears them without leaving it. Plain text, no Qt.

#include "core/buffer_search.h"
#include "entry/number_format.h"

#include <string>
#include <string_view>
#include <vector>

namespace Gui {

// A list entry without its padding and TABs: "ACES, pKa 6.99", the pKa with two decimals and
// the locale's decimal mark, as the list shows it.
std::string spokenEntryName(const BufferData::BufferRecord& record,
                            const NumberText::NumberFormat& marks);

// A caption as the name of the control it stands over: without a trailing colon and the blanks
// around it. "Suitable buffer components:" names its list "Suitable buffer components".
std::string captionAsName(std::string_view caption);

// The recipe's working steps (Recipe::Display::steps) as sentences on one line: "Dissolve ...
// of pure water. Titrate with ... at 25°C. Make up volume to 100 ml.". Empty where the recipe
// is neutral and has none.
std::string spokenRecipeSteps(const std::vector<std::string>& steps);

} // namespace Gui
