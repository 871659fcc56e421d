#pragma once

// A small writer of one JSON document, indented two blanks a level. Numbers are written in the
// shortest form that reads back as the same value, always with "." and never in the process's
// locale; strings are escaped as JSON requires. Plain C++.

#include <string>
#include <string_view>
#include <vector>

namespace App {

class JsonWriter {
public:
    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    // The name of the next member of the object being written.
    void key(std::string_view name);

    void value(std::string_view text);
    void value(const char* text) { value(std::string_view(text)); }
    void value(double number);
    void value(float number);
    void value(int number);
    void value(bool flag);
    void null();

    // The document so far; complete once every object and array is ended. Ends in a line break.
    std::string text() const { return text_ + "\n"; }

private:
    void beforeValue();
    void newLine();

    std::string text_;
    // One per open object or array: whether it has a member or element yet.
    std::vector<bool> filled_;
    bool afterKey_ = false;
};

// The text as a JSON string, quotes included. Bytes that are not UTF-8 become U+FFFD.
std::string jsonString(std::string_view text);

} // namespace App
