/*
 * Judges a PDF in memory from both ends: the header, then the end mark, then the offset after the
 * last "startxref", which has to lead back to a table starting with "xref".
 */
#include "printing/whole_document.h"

#include <charconv>
#include <cstddef>

namespace Printing {

namespace {

constexpr std::string_view trailerMark = "startxref";
constexpr std::string_view endMark = "%%EOF";

bool isLineEnd(char c) {
    return c == '\n' || c == '\r';
}

} // namespace

bool isWholePdf(std::string_view data) {
    if (!data.starts_with("%PDF-")) {
        return false;
    }
    while (!data.empty() && isLineEnd(data.back())) {
        data.remove_suffix(1);
    }
    if (!data.ends_with(endMark)) {
        return false;
    }
    const std::size_t trailer = data.rfind(trailerMark);
    if (trailer == std::string_view::npos) {
        return false;
    }
    std::size_t digits = trailer + trailerMark.size();
    while (digits < data.size() && isLineEnd(data[digits])) {
        ++digits;
    }
    std::size_t offset = 0;
    const auto [end, error] =
        std::from_chars(data.data() + digits, data.data() + data.size(), offset);
    if (error != std::errc{} || end == data.data() + digits) {
        return false;
    }
    // The bound is tested first, as substr throws for an offset past the end. A cross-reference
    // stream, which starts with an object number, does not pass.
    return offset < trailer && data.substr(offset).starts_with("xref");
}

} // namespace Printing
