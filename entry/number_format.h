#pragma once

#include <string>

namespace NumberText {

// The user's decimal and grouping marks, handed in by the caller (the UI reads them from the
// desktop locale), so every conversion stays a pure function. Marks are UTF-8 text because some
// locales group with characters outside ASCII, such as U+202F (fr_FR) or U+2019 (de_CH).
struct NumberFormat {
    std::string decimal{"."};
    std::string group{","};
};

} // namespace NumberText
