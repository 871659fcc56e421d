#pragma once

// Records of comma-separated values read one at a time from a file descriptor, as RFC 4180
// writes them and as spreadsheets and Python's csv module do: fields joined by ",", a field in
// double quotes may hold commas, line ends and doubled double quotes; a record ends with LF or
// CR LF. Only one record and one buffer are held at a time, and no record beyond a fixed length,
// so a stream of any length is read in the same small memory. Plain C++ over POSIX.

#include <array>
#include <functional>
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

    // beforeRead runs each time the reader is about to ask the descriptor for more, which on a
    // pipe may wait for the writer: the moment to hand on what was made of the rows so far.
    CsvReader(int descriptor, std::function<void()> beforeRead)
        : descriptor_(descriptor), beforeRead_(std::move(beforeRead)) {}

    // The next record, or nothing at the end of the stream or after a read error (error()).
    std::optional<CsvRecord> next();
    // The errno of a failed read, 0 if none.
    int error() const { return error_; }

private:
    static constexpr int end = -1;
    // The next byte, or `end`; peek() leaves it to be read again.
    int get();
    int peek();

    int descriptor_;
    std::function<void()> beforeRead_;
    std::array<char, 64 * 1024> buffer_{};
    std::size_t position_ = 0;
    std::size_t filled_ = 0;
    bool ended_ = false;
    int error_ = 0;
    bool stopped_ = false;
};

} // namespace App
