/*
 * Parses tables of quoted key and text pairs and looks texts up in them. The parser walks the text
 * once with a single position, and each token skips the space and comments before it. The shared
 * table is read once; when its file is missing or malformed, the reason goes to stderr and an
 * empty table serves instead, so that lookups answer their keys.
 */
#include "platform/resources/LocalizedStrings.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/resources/Resources.h"

namespace platform {

namespace {

class StringsParser {
public:
    explicit StringsParser(std::string_view text)
        : _text(text)
    {
    }

    bool parse(std::map<std::string, std::string, std::less<>>& table, std::string& error)
    {
        std::string key, value;
        // Skipping comes before the end test, so that trailing space or comments don't count as
        // the start of an entry.
        while (skipSpaceAndComments(), _at < _text.size()) {
            if (!quoted(key) || !expect('=') || !quoted(value) || !expect(';')) {
                error = "malformed strings table near line " + std::to_string(line());
                return false;
            }
            // A repeated key takes the later text.
            table[key] = value;
        }
        return true;
    }

private:
    void skipSpaceAndComments()
    {
        for (;;) {
            while (_at < _text.size() && std::isspace(static_cast<unsigned char>(_text[_at])))
                ++_at;
            if (_text.substr(_at, 2) == "//")
                _at = std::min(_text.size(), _text.find('\n', _at));
            else if (_text.substr(_at, 2) == "/*")
                _at = std::min(_text.size(), _text.find("*/", _at + 2) + 2);
            else
                return;
        }
    }

    bool expect(char c)
    {
        skipSpaceAndComments();
        if (_at >= _text.size() || _text[_at] != c)
            return false;
        ++_at;
        return true;
    }

    bool quoted(std::string& out)
    {
        if (!expect('"'))
            return false;
        out.clear();
        while (_at < _text.size() && _text[_at] != '"') {
            char c = _text[_at++];
            if (c == '\\' && _at < _text.size()) {
                char escaped = _text[_at++];
                // Any escaped character other than n and t stands for itself, which is how a quote
                // or a backslash gets into a text.
                c = escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped;
            }
            out += c;
        }
        // The loop stops at a quote or at the end of the text, so this fails just when the closing
        // quote is missing.
        return expect('"');
    }

    int line() const { return 1 + int(std::count(_text.begin(), _text.begin() + std::ptrdiff_t(_at), '\n')); }

    std::string_view _text;
    std::size_t _at = 0;
};

} // namespace

std::optional<LocalizedStrings> LocalizedStrings::parse(std::string_view text, std::string* error)
{
    LocalizedStrings strings;
    std::string message;
    if (!StringsParser(text).parse(strings._table, message)) {
        if (error)
            *error = message;
        // The entries read before the error are dropped with the local table.
        return std::nullopt;
    }
    return strings;
}

LocalizedStrings const& LocalizedStrings::shared()
{
    static LocalizedStrings const table = [] {
        auto path = Resources::pathForResource("en", "strings", "strings");
        if (!path) {
            std::fputs("brimtone: the strings table resources/strings/en.strings is missing\n", stderr);
            return LocalizedStrings();
        }
        std::ifstream file(*path);
        std::stringstream text;
        text << file.rdbuf();
        std::string error;
        auto parsed = parse(text.str(), &error);
        if (!parsed)
            std::fprintf(stderr, "brimtone: %s: %s\n", path->c_str(), error.c_str());
        return parsed.value_or(LocalizedStrings());
    }();
    return table;
}

std::string const& LocalizedStrings::string(std::string const& key) const
{
    if (auto found = _table.find(key); found != _table.end())
        return found->second;
    // A reference is returned, so the key needs a lasting copy. Map entries don't move when others
    // are added, and a repeated miss finds the same entry.
    return _missing.try_emplace(key, key).first->second;
}

} // namespace platform
