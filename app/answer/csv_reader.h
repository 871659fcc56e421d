#pragma once

// Records of comma-separated values read one at a time from a stream, as RFC 4180 writes them
// and as spreadsheets and Python's csv module do: fields joined by ",", a field in double
// quotes may hold commas, line ends and doubled double quotes; a record ends with LF or CR LF.
// Only one record is held at a time, and none beyond a fixed length, so a stream of any length
// is read in the same small memory. Plain C++ over C's stdio.

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace App {

struct CsvRecord {
    std::vector<std::string> fields;
    // Empty for a well-formed record; otherwise what is wrong with it ("a quoted field goes on
    // after its closing quote"). The record's fields are then as far as they could be read.
    std::string problem;
    // The record ran beyond maxRecordBytes or the stream ended inside a quoted field: where the
    // next record starts cannot be told, so reading stops here.
    bool lastReadable = false;
};

class CsvReader {
public:
    // Longer records (an unclosed quote swallowing the rest of a file) are not read whole.
    static constexpr std::size_t maxRecordBytes = 64 * 1024;

    explicit CsvReader(std::FILE* stream) : stream_(stream) {}

    // The next record, or nothing at the end of the stream or after a read error (error()).
    std::optional<CsvRecord> next();
    // The errno of a failed read, 0 if none.
    int error() const { return error_; }

private:
    std::FILE* stream_;
    int error_ = 0;
    bool stopped_ = false;
};

} // namespace App
