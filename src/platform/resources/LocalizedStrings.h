#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The table of user-visible texts, "Key" = "Text"; lines with /* */ and // comments.
class LocalizedStrings {
public:
    // The application's table, resources/strings/en.strings, read on first use.
    static LocalizedStrings const& shared();
    // Parses a table; nullopt with a message when the text is malformed.
    static std::optional<LocalizedStrings> parse(std::string_view text, std::string* error = nullptr);

    // The text for key, or the key itself when the table has none, so that a missing text shows but never crashes.
    std::string const& string(std::string const& key) const;
    bool contains(std::string const& key) const { return _table.count(key) != 0; }
    std::size_t size() const { return _table.size(); }

private:
    std::map<std::string, std::string, std::less<>> _table;
    mutable std::map<std::string, std::string, std::less<>> _missing;
};

// Shorthand for the shared table.
inline std::string const& localizedString(std::string const& key)
{
    return LocalizedStrings::shared().string(key);
}

// The text for key with a placeholder in it ("%name%") replaced by a value.
inline std::string localizedString(std::string const& key, std::string_view placeholder, std::string const& value)
{
    std::string text = localizedString(key);
    if (auto at = text.find(placeholder); at != std::string::npos)
        text.replace(at, placeholder.size(), value);
    return text;
}

} // namespace platform
