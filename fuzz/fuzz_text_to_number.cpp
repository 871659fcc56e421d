// textToNumber always gives a finite number: 0 for blank text and for text that is not a
// number, the parsed value otherwise. Then the same bytes are typed key by key through
// filterNumericKey into a field: whatever the keys, the field ends up holding digits and at most
// one decimal mark, so that anything typed (not pasted) is a number, the lone mark, or a
// value too large for a double.

#include "entry/entry_checks.h"
#include "entry/parse_number.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/number_oracle.h"

#include <cmath>

namespace {

// A field that takes the keys the filter hands on at its end, as typing does.
class TypedField final : public EntryChecks::EntryField {
public:
    bool isEnabled() const override { return true; }
    void setFocus() override {}
    std::string text() const override { return text_; }
    void setText(const std::string& text) override { text_ = text; }
    std::string formatPattern() const override { return {}; }

    void type(EntryChecks::KeyCode key) {
        if (key == 8) {
            // Backspace takes the last character, all of its UTF-8 bytes.
            while (!text_.empty() && (static_cast<unsigned char>(text_.back()) & 0xC0u) == 0x80u) {
                text_.pop_back();
            }
            if (!text_.empty()) {
                text_.pop_back();
            }
        } else if (key != 13) {
            appendUtf8(key);
        }
    }

private:
    void appendUtf8(char32_t c) {
        if (c < 0x80) {
            text_ += static_cast<char>(c);
        } else if (c < 0x800) {
            text_ += static_cast<char>(0xC0 | (c >> 6));
            text_ += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            text_ += static_cast<char>(0xE0 | (c >> 12));
            text_ += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            text_ += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    std::string text_;
};

class CountingTarget final : public EntryChecks::FocusTarget {
public:
    explicit CountingTarget(bool enabled) : enabled_(enabled) {}
    bool isEnabled() const override { return enabled_; }
    void setFocus() override { ++focused; }
    int focused = 0;

private:
    bool enabled_;
};

// The keys a byte stands for: most bytes are themselves, a few stand for the marks outside
// ASCII, so those reach the filter as well.
EntryChecks::KeyCode keyFor(std::uint8_t byte) {
    switch (byte) {
    case 0xF0:
        return U'\u066B';
    case 0xF1:
        return U'\u066C';
    case 0xF2:
        return U'\u202F';
    case 0xF3:
        return U'\u2019';
    default:
        return byte;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::takeLocaleOfTheRun();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Fuzz::Input input = Fuzz::split(data, size);
    const NumberText::NumberFormat marks = Fuzz::marksFor(input.selector);
    const std::string_view text = input.rest;

    const double value = EntryChecks::textToNumber(text, marks);
    Fuzz::require(std::isfinite(value), "textToNumber gave a value that is not finite", text);
    const auto expected = Fuzz::expectedNumber(text, marks);
    Fuzz::require(value == expected.value_or(0.0),
                  "textToNumber differs from the number the text holds (0 for none)", text);

    TypedField field;
    CountingTarget next(input.selector % 2 == 0);
    int enters = 0;
    for (const char c : text) {
        const EntryChecks::KeyCode key = keyFor(static_cast<std::uint8_t>(c));
        const EntryChecks::KeyCode passed =
            EntryChecks::filterNumericKey(key, &field, &next, marks);
        Fuzz::require(passed == 0 || passed == key, "the filter handed on a different key", text);
        enters += key == 13 ? 1 : 0;
        if (passed != 0) {
            field.type(passed);
        }
    }
    Fuzz::require(next.focused == (next.isEnabled() ? enters : 0),
                  "Enter moved the focus other than once per key to an enabled control", text);

    const std::string typed = field.text();
    const std::string mark = NumberText::decimalSeparator(marks);
    std::size_t marksTyped = 0;
    std::string rest;
    for (std::size_t i = 0; i < typed.size();) {
        if (typed.compare(i, mark.size(), mark) == 0) {
            ++marksTyped;
            i += mark.size();
        } else {
            rest += typed[i++];
        }
    }
    Fuzz::require(marksTyped <= 1, "the filter let a second decimal mark through", typed);
    Fuzz::require(rest.find_first_not_of("0123456789") == std::string::npos,
                  "the filter let something other than digits and the mark through", typed);
    if (!rest.empty() && !NumberText::parseNumber(typed, marks)) {
        // Only a value beyond the largest double (above 1.8E+308) may fail to read.
        const std::string whole = typed.substr(0, typed.find(mark));
        const std::size_t significant = whole.find_first_not_of('0');
        Fuzz::require(significant != std::string::npos && whole.size() - significant > 308,
                      "typed digits do not read as a number", typed);
    }
    return 0;
}
