#pragma once

// Small UTF-8 helpers for the entry layer. Marks and field texts are UTF-8; malformed bytes are
// tolerated (never read past the end), since pasted text can hold anything.

#include <cstddef>
#include <string_view>

namespace NumberText::Utf8 {

// Characters (code points) in the text; every byte that is not a continuation byte starts one.
std::size_t length(std::string_view text);

// The first code point of the text, 0 for an empty text; a malformed lead byte stands for
// itself.
char32_t firstCodePoint(std::string_view text);

} // namespace NumberText::Utf8
