#pragma once

// For the runs of a test in another locale (tests/CMakeLists.txt, taloren_test_in_locale): the
// C library takes the locale the environment names, as a Qt program does at start, and the run
// checks that it really has the decimal mark TALOREN_C_DECIMAL_MARK names. A locale that cannot
// be loaded leaves the process in the "C" locale without a word, and the run would prove
// nothing. Plain C++, for tests with or without Qt.

#include <clocale>
#include <cstdlib>
#include <string>

namespace TestSupport {

// Empty when the run has the mark it asks for, or asks for none; otherwise what went wrong.
inline std::string takeLocaleOfTheRun() {
    std::setlocale(LC_ALL, "");
    const char* wanted = std::getenv("TALOREN_C_DECIMAL_MARK");
    const std::string mark = std::localeconv()->decimal_point;
    if (wanted == nullptr || mark == wanted) {
        return {};
    }
    const char* name = std::getenv("LC_ALL");
    const char* path = std::getenv("LOCPATH");
    return "the C library's decimal mark is \"" + mark + "\", not \"" + wanted +
           "\": is the locale " + (name != nullptr ? name : "(LC_ALL not set)") +
           " compiled in LOCPATH " + (path != nullptr ? path : "(not set)") + "?";
}

} // namespace TestSupport
