#pragma once

// SOURCE_DATE_EPOCH, the date reproducible builds and archives give the files they make, in
// whole seconds since 1970-01-01 00:00 UTC: the --pdf page takes it as its CreationDate, so the
// same recipe is the same file on every run. Plain C++.

#include <cstdint>
#include <optional>
#include <string>

namespace App {

struct SourceDate {
    std::optional<std::int64_t> seconds; // none when the variable is not set
    std::string problem;                 // set when its value is not a time a PDF can hold
};

// The value of the variable as given (null when unset): digits only, 0 to the end of 9999.
SourceDate readSourceDate(const char* value);

} // namespace App
