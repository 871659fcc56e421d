#pragma once

// The window system's clock, the one its input events are stamped with.

#include <cstdint>
#include <optional>

namespace Gui {

// The window system's time now, in milliseconds of the clock its input events carry as their
// timestamp; none where it offers no such clock to ask.
std::optional<std::uint32_t> windowSystemTime();

// Whether an input event stamped `stamp` was made after `time`; the X server's clock wraps after
// 49 days, so the two are compared by their difference.
constexpr bool madeAfter(std::uint32_t stamp, std::uint32_t time) {
    return static_cast<std::int32_t>(stamp - time) > 0;
}

} // namespace Gui
