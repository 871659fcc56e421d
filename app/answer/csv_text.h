#pragma once

// Records of comma-separated values as RFC 4180 writes them: fields joined by ",", a field that
// holds a comma, a double quote, a carriage return or a line feed put in double quotes with each
// double quote in it doubled, and every record ended by CR LF, as the RFC, spreadsheets and
// Python's csv writer end them. Plain C++.

#include <string>
#include <string_view>
#include <vector>

namespace App {

std::string csvField(std::string_view text);

// One record, its CR LF included.
std::string csvRecord(const std::vector<std::string>& fields);

} // namespace App
