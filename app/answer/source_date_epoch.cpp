#include "app/answer/source_date_epoch.h"

#include "app/answer/printable_text.h"

#include <charconv>
#include <string_view>

namespace App {

SourceDate readSourceDate(const char* value) {
    if (value == nullptr) {
        return {};
    }
    // 9999-12-31 23:59:59 UTC: a PDF date has four digits for the year.
    constexpr std::int64_t latest = 253402300799;
    const std::string_view text(value);
    std::int64_t seconds = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    if (text.empty() || text.front() == '-' || error != std::errc() ||
        end != text.data() + text.size() || seconds > latest) {
        return {std::nullopt, "SOURCE_DATE_EPOCH: '" + printableText(text) +
                                  "' is no number of seconds since 1970 up to " +
                                  std::to_string(latest)};
    }
    return {seconds, {}};
}

} // namespace App
