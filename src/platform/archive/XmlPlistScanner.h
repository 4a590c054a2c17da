#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/archive/ArchiveLimits.h"

namespace platform {

// Reads an XML property list's markup before the library parses it, which it does recursively: elements may not
// be nested deeper than the limit nor be more than the values allowed, the text between them not more than the
// bytes allowed, and a document type may not declare entities of its own. Throws ArchiveError otherwise.
class XmlPlistScanner {
public:
    static void check(std::span<std::byte const> bytes, ArchiveLimits const& limits);

private:
    XmlPlistScanner(std::string_view text, ArchiveLimits const& limits);
    void scan();
    void text(std::size_t end);
    void skipPast(std::string_view terminator);
    void declaration();
    void endTag();
    void startTag();

    std::string_view _text;
    ArchiveLimits const& _limits;
    std::size_t _position = 0;
    std::uint32_t _depth = 0;
    std::uint64_t _elements = 0;
    std::uint64_t _textBytes = 0;
};

} // namespace platform
