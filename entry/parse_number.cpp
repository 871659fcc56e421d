#include "entry/parse_number.h"

#include <charconv>
#include <system_error>

namespace NumberText {

namespace {

struct Marks {
    std::string_view decimal;
    std::string_view group;
};

// An empty decimal mark falls back to "."; a grouping mark equal to the decimal mark is ignored,
// so that the decimal mark keeps its meaning.
Marks effectiveMarks(const NumberFormat& format) {
    Marks marks{format.decimal, format.group};
    if (marks.decimal.empty()) {
        marks.decimal = ".";
    }
    if (marks.group == marks.decimal) {
        marks.group = {};
    }
    return marks;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool startsWithAt(std::string_view text, std::size_t at, std::string_view mark) {
    return !mark.empty() && text.substr(at, mark.size()) == mark;
}

// The longest leading number of a text, rewritten as plain ASCII ("-0.5", "1000") for
// std::from_chars, which reads in no locale and rounds correctly.
struct Reading {
    std::string ascii;
    std::size_t end = 0; // bytes of the text the number covers, leading spaces included
    bool found = false;  // at least one digit
};

// One pass over the text: leading spaces, an optional sign, then digits with at most one
// decimal mark; a grouping mark counts only between two digits, so "1,,0", ",5" and "5," do not
// group.
Reading readLeadingNumber(std::string_view text, const Marks& marks) {
    Reading reading;
    std::string& ascii = reading.ascii;
    std::size_t validLength = 0;
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') {
        ++i;
    }
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        if (text[i] == '-') {
            ascii += '-';
        }
        ++i;
    }
    bool seenDigit = false;
    bool seenDecimal = false;
    bool afterDigit = false;
    while (i < text.size()) {
        if (isDigit(text[i])) {
            ascii += text[i];
            ++i;
            seenDigit = true;
            afterDigit = true;
        } else if (!seenDecimal && startsWithAt(text, i, marks.decimal)) {
            ascii += seenDigit ? "." : "0.";
            i += marks.decimal.size();
            seenDecimal = true;
            afterDigit = false;
        } else if (afterDigit && startsWithAt(text, i, marks.group) &&
                   i + marks.group.size() < text.size() && isDigit(text[i + marks.group.size()])) {
            i += marks.group.size();
            afterDigit = false;
            continue; // the digit behind the mark makes the next valid end
        } else {
            break;
        }
        if (seenDigit) {
            validLength = ascii.size();
            reading.end = i;
        }
    }
    reading.found = seenDigit;
    ascii.resize(validLength);
    return reading;
}

// nullopt when the value is too large for a double; a value too small for one becomes 0.
std::optional<double> toDouble(const std::string& ascii) {
    double value = 0.0;
    const char* first = ascii.data();
    const char* last = first + ascii.size();
    const auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::fixed);
    if (ec == std::errc::result_out_of_range) {
        // Overflow needs a non-zero digit ahead of the mark; anything else underflowed.
        for (const char* p = first; p != last && *p != '.'; ++p) {
            if (*p >= '1' && *p <= '9') {
                return std::nullopt;
            }
        }
        return ascii.front() == '-' ? -0.0 : 0.0;
    }
    if (ec != std::errc{} || ptr != last) {
        return std::nullopt;
    }
    return value;
}

} // namespace

std::optional<double> parseNumber(std::string_view text, const NumberFormat& marks) {
    const Reading reading = readLeadingNumber(text, effectiveMarks(marks));
    if (!reading.found) {
        return std::nullopt;
    }
    if (text.find_first_not_of(' ', reading.end) != std::string_view::npos) {
        return std::nullopt;
    }
    return toDouble(reading.ascii);
}

double leadingValue(std::string_view text, const NumberFormat& marks) {
    Reading reading = readLeadingNumber(text, effectiveMarks(marks));
    if (!reading.found) {
        return 0.0;
    }
    if (const auto value = toDouble(reading.ascii)) {
        return *value;
    }
    // Too many whole digits for a double: the longest finite leading part keeps 309 significant
    // digits when they stay below the largest double, else 308, which always do.
    std::string& ascii = reading.ascii;
    const std::size_t firstSignificant = ascii.find_first_of("123456789");
    for (const std::size_t digits : {309u, 308u}) {
        ascii.resize(firstSignificant + digits);
        if (const auto value = toDouble(ascii)) {
            return *value;
        }
    }
    return 0.0; // not reached: 308 whole digits always fit
}

std::string decimalSeparator(const NumberFormat& marks) {
    if (const auto value = parseNumber("0,1", marks)) {
        return *value != 1.0 ? "," : ".";
    }
    // "," is neither mark here: give the locale's own mark, which parseNumber reads as such.
    return std::string(effectiveMarks(marks).decimal);
}

} // namespace NumberText
