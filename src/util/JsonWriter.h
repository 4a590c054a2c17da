#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace util {

// Writes JSON text, indented by two spaces: objects and arrays opened and closed in order, members by key.
// Numbers are written in the shortest form that reads back as the same double; NaN and infinities, which JSON
// has no words for, as null.
class JsonWriter {
public:
    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    // The key of the next value inside an object.
    void key(std::string_view name);

    void value(std::string_view text);
    void value(char const* text) { value(std::string_view(text)); }
    void value(double number);
    void value(int64_t number);
    void value(bool flag);
    void null();

    // The text so far, ending with a line break once everything opened is closed.
    std::string const& text() const { return _text; }

private:
    void beforeValue();
    void writeString(std::string_view text);
    void newLine();

    std::string _text;
    // For each open object or array: whether it has members yet.
    std::vector<bool> _hasMembers;
    bool _afterKey = false;
};

} // namespace util
