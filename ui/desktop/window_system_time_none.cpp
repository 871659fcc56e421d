#include "ui/desktop/window_system_time.h"

namespace Gui {

std::optional<std::uint32_t> windowSystemTime() {
    return std::nullopt;
}

} // namespace Gui
