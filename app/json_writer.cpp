/*
 * Builds the document by appending to one string, with a stack of flags for the objects and arrays
 * still open. Keys, values and opening brackets go through beforeValue() first, which settles the
 * comma, line break and indent, and then append their own text. Calls must nest as the document
 * does: a key before each member's value, and an end for each begin.
 */
#include "app/json_writer.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace App {

namespace {

// Kept a template so that a float is shortened as a float: 0.1f gives "0.1", while widened to
// double it would give "0.10000000149011612".
template <typename Number> std::string shortestText(Number number) {
    // JSON has no NaN or infinity; the answers never hold one, but a document stays valid.
    if (!std::isfinite(number)) {
        return "null";
    }
    // Ample for the shortest form of a double, which stays below 30 characters, so the result's
    // error code is not looked at.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    return std::string(buffer, result.ptr);
}

// The length of the well-formed UTF-8 sequence at the start of text, 0 when it is not one.
std::size_t sequenceLength(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const auto continuation = [&](std::size_t i) {
        return i < text.size() && (byte(i) & 0xC0) == 0x80;
    };
    // Reads the first byte unchecked, so text must not be empty; jsonString() calls this only with
    // at least one byte left.
    const std::uint8_t lead = byte(0);
    if (lead < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    std::uint32_t code = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    // Each continuation byte adds six bits. E2 82 AC starts with 2, becomes 0x82 and ends as
    // 0x20AC, the euro sign. A sequence cut off by the end of the text fails in continuation().
    for (std::size_t i = 1; i < length; ++i) {
        if (!continuation(i)) {
            return 0;
        }
        code = (code << 6) | (byte(i) & 0x3F);
    }
    // No overlong forms, no surrogates, nothing beyond U+10FFFF.
    const std::uint32_t lowest[] = {0, 0, 0x80, 0x800, 0x10000};
    // The table is indexed by length: E0 80 80 decodes to 0, below the 0x800 that three bytes must
    // reach, and is refused. ED A0 80 gives the surrogate 0xD800.
    if (code < lowest[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
        return 0;
    }
    return length;
}

} // namespace

std::string jsonString(std::string_view text) {
    std::string quoted = "\"";
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        switch (c) {
        case '"':
            quoted += "\\\"";
            break;
        case '\\':
            quoted += "\\\\";
            break;
        case '\b':
            quoted += "\\b";
            break;
        case '\f':
            quoted += "\\f";
            break;
        case '\n':
            quoted += "\\n";
            break;
        case '\r':
            quoted += "\\r";
            break;
        case '\t':
            quoted += "\\t";
            break;
        default:
            if (static_cast<std::uint8_t>(c) < 0x20 || c == '\x7F') {
                static constexpr char hex[] = "0123456789abcdef";
                const auto code = static_cast<std::uint8_t>(c);
                quoted += "\\u00";
                quoted += hex[code >> 4];
                quoted += hex[code & 0x0F];
            } else if (const std::size_t length = sequenceLength(text.substr(i)); length > 0) {
                // A whole sequence is copied at once, and continue skips the single step at the
                // end of the loop.
                quoted.append(text.substr(i, length));
                i += length;
                continue;
            } else {
                // Only one byte is passed over, so a broken sequence such as E2 82 gives two
                // replacement characters.
                quoted += "\uFFFD";
            }
        }
        ++i;
    }
    return quoted + "\"";
}

void JsonWriter::newLine() {
    text_ += '\n';
    text_.append(2 * filled_.size(), ' ');
}

void JsonWriter::beforeValue() {
    // The key has already placed the comma and the indent for this member, so its value follows on
    // the same line.
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!filled_.empty()) {
        if (filled_.back()) {
            text_ += ',';
        }
        filled_.back() = true;
        newLine();
    }
}

void JsonWriter::beginObject() {
    beforeValue();
    text_ += '{';
    filled_.push_back(false);
}

void JsonWriter::endObject() {
    // Popped before the line break, so that the closing bracket is indented like the line that
    // opened it. An empty object stays "{}". An object must be open, as back() on an empty stack
    // is undefined.
    const bool filled = filled_.back();
    filled_.pop_back();
    if (filled) {
        newLine();
    }
    text_ += '}';
}

void JsonWriter::beginArray() {
    beforeValue();
    text_ += '[';
    filled_.push_back(false);
}

void JsonWriter::endArray() {
    // Closing differs only in the bracket, so the brace just written is replaced.
    endObject();
    text_.back() = ']';
}

void JsonWriter::key(std::string_view name) {
    beforeValue();
    text_ += jsonString(name) + ": ";
    afterKey_ = true;
}

void JsonWriter::value(std::string_view text) {
    beforeValue();
    text_ += jsonString(text);
}

void JsonWriter::value(double number) {
    beforeValue();
    text_ += shortestText(number);
}

void JsonWriter::value(float number) {
    beforeValue();
    text_ += shortestText(number);
}

void JsonWriter::value(int number) {
    beforeValue();
    text_ += std::to_string(number);
}

void JsonWriter::value(bool flag) {
    beforeValue();
    text_ += flag ? "true" : "false";
}

void JsonWriter::null() {
    beforeValue();
    text_ += "null";
}

} // namespace App
