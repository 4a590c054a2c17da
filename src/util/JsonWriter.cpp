/*
 * Builds indented JSON in _text. _hasMembers holds one flag per open object or array, telling
 * whether it has a member yet, and its depth sets the indentation. Values, keys and opening
 * brackets first go through beforeValue(), which writes the separator; closing the outermost
 * container adds a final newline.
 */
#include "util/JsonWriter.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace util {

void JsonWriter::newLine()
{
    _text += '\n';
    _text.append(2 * _hasMembers.size(), ' ');
}

void JsonWriter::beforeValue()
{
    // A value after its key stays on the key's line; the comma and line break were written for the
    // key.
    if (_afterKey) {
        _afterKey = false;
        return;
    }
    if (_hasMembers.empty())
        return;
    if (_hasMembers.back())
        _text += ',';
    _hasMembers.back() = true;
    newLine();
}

void JsonWriter::beginObject()
{
    beforeValue();
    _text += '{';
    _hasMembers.push_back(false);
}

void JsonWriter::endObject()
{
    // The flag is popped before the line break, so the bracket lines up with its opener; an empty
    // object stays {}.
    bool const hadMembers = _hasMembers.back();
    _hasMembers.pop_back();
    if (hadMembers)
        newLine();
    _text += '}';
    if (_hasMembers.empty())
        _text += '\n';
}

void JsonWriter::beginArray()
{
    beforeValue();
    _text += '[';
    _hasMembers.push_back(false);
}

void JsonWriter::endArray()
{
    bool const hadMembers = _hasMembers.back();
    _hasMembers.pop_back();
    if (hadMembers)
        newLine();
    _text += ']';
    if (_hasMembers.empty())
        _text += '\n';
}

void JsonWriter::key(std::string_view name)
{
    beforeValue();
    writeString(name);
    _text += ": ";
    _afterKey = true;
}

void JsonWriter::value(std::string_view text)
{
    beforeValue();
    writeString(text);
}

void JsonWriter::writeString(std::string_view text)
{
    _text += '"';
    for (char c : text) {
        if (c == '"' || c == '\\') {
            _text += '\\';
            _text += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
            _text += escaped;
        } else {
            _text += c;
        }
    }
    _text += '"';
}

void JsonWriter::value(double number)
{
    // JSON has no NaN or infinity. null() calls beforeValue() itself, so this returns before the
    // call below, which would add a second separator.
    if (!std::isfinite(number))
        return null();
    beforeValue();
    char digits[32];
    auto const end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    _text.append(digits, end);
}

void JsonWriter::value(int64_t number)
{
    beforeValue();
    _text += std::to_string(number);
}

void JsonWriter::value(bool flag)
{
    beforeValue();
    _text += flag ? "true" : "false";
}

void JsonWriter::null()
{
    beforeValue();
    _text += "null";
}

} // namespace util
