#pragma once

// The three numeric entry fields' rules: the range validateEntry checks on leaving a field and
// the pattern an accepted text is reformatted with. The window's fields and the command line's
// --ph, --concentration and --volume take them from here, so both judge a text alike.

namespace EntryChecks {

struct FieldRule {
    int min;
    int max;
    const char* formatPattern;
};

inline constexpr FieldRule pHField{1, 13, "###0.0"};
inline constexpr FieldRule concentrationField{1, 250, "###0.00"}; // mM
inline constexpr FieldRule volumeField{10, 500, "###0"};          // ml

} // namespace EntryChecks
