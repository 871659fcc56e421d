#include "app/answer/csv_reader.h"

#include <cerrno>
#include <unistd.h>

namespace App {

int CsvReader::peek() {
    if (position_ == filled_ && !ended_) {
        beforeRead_();
        ssize_t got = 0;
        do {
            got = ::read(descriptor_, buffer_.data(), buffer_.size());
        } while (got < 0 && errno == EINTR);
        position_ = 0;
        filled_ = got > 0 ? static_cast<std::size_t>(got) : 0;
        if (got <= 0) {
            ended_ = true;
            error_ = got < 0 ? errno : 0;
        }
    }
    return position_ < filled_ ? static_cast<unsigned char>(buffer_[position_]) : end;
}

int CsvReader::get() {
    const int c = peek();
    if (c != end) {
        ++position_;
    }
    return c;
}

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
    for (int c; (c = get()) != end;) {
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
            if (peek() == '"') {
                get();
                field += '"';
                ++length;
                continue;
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
    if (error_ != 0) {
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
