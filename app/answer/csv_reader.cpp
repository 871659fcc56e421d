#include "app/answer/csv_reader.h"

#include <cerrno>

namespace App {

std::optional<CsvRecord> CsvReader::next() {
    if (stopped_) {
        return std::nullopt;
    }
    CsvRecord record;
    record.fields.emplace_back();
    std::size_t length = 0;
    bool quoted = false;     // inside a quoted field
    bool afterQuote = false; // a quoted field has been closed
    bool fieldStart = true;  // nothing read of this field yet
    bool anything = false;   // anything read of this record
    errno = 0;
    for (int c; (c = getc_unlocked(stream_)) != EOF;) {
        anything = true;
        if (++length > maxRecordBytes) {
            record.problem = "longer than " + std::to_string(maxRecordBytes) +
                             " bytes (an unclosed quote?); reading stops here";
            record.lastReadable = true;
            stopped_ = true;
            return record;
        }
        std::string& field = record.fields.back();
        if (quoted) {
            if (c != '"') {
                field += static_cast<char>(c);
                continue;
            }
            const int following = getc_unlocked(stream_);
            if (following == '"') {
                field += '"';
                ++length;
                continue;
            }
            if (following != EOF) {
                ungetc(following, stream_);
            }
            quoted = false;
            afterQuote = true;
            continue;
        }
        if (c == ',') {
            record.fields.emplace_back();
            afterQuote = false;
            fieldStart = true;
            continue;
        }
        if (c == '\n') {
            // CR LF ends a record as LF does; the CR belongs to the line end.
            if (!afterQuote && !field.empty() && field.back() == '\r') {
                field.pop_back();
            }
            return record;
        }
        if (afterQuote) {
            if (c == '\r') {
                continue;
            }
            if (record.problem.empty()) {
                record.problem = "a quoted field goes on after its closing quote";
            }
            field += static_cast<char>(c);
            continue;
        }
        if (c == '"' && fieldStart) {
            quoted = true;
            fieldStart = false;
            continue;
        }
        fieldStart = false;
        field += static_cast<char>(c);
    }
    if (std::ferror(stream_)) {
        error_ = errno != 0 ? errno : EIO;
        stopped_ = true;
        return std::nullopt;
    }
    stopped_ = true;
    if (!anything) {
        return std::nullopt;
    }
    // The last record may end without a line end.
    if (quoted) {
        record.problem = "the file ends inside a quoted field";
        record.lastReadable = true;
    } else if (!afterQuote && !record.fields.back().empty() &&
               record.fields.back().back() == '\r') {
        record.fields.back().pop_back();
    }
    return record;
}

} // namespace App
