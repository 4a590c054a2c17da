/*
 * Walks the text once from front to back and builds nothing. scan() counts the text up to the next
 * tag, then passes the markup to a handler chosen by its first characters. Each handler starts
 * with _position on the opening bracket and either moves it past the markup or throws, so the loop
 * always advances. Depth, elements and text bytes add up over the whole file.
 */
#include "platform/archive/XmlPlistScanner.h"

#include <string>

#include "platform/archive/ArchiveError.h"
#include "platform/archive/ArchiveLimitErrors.h"

namespace platform {

namespace {

[[noreturn]] void damaged(std::string_view why)
{
    throw ArchiveError("the file is damaged (" + std::string(why) + ")");
}

} // namespace

void XmlPlistScanner::check(std::span<std::byte const> bytes, ArchiveLimits const& limits)
{
    XmlPlistScanner scanner(std::string_view(reinterpret_cast<char const*>(bytes.data()), bytes.size()), limits);
    scanner.scan();
}

XmlPlistScanner::XmlPlistScanner(std::string_view text, ArchiveLimits const& limits)
    : _text(text)
    , _limits(limits)
{
}

void XmlPlistScanner::scan()
{
    while (_position < _text.size()) {
        std::size_t const tag = _text.find('<', _position);
        text(tag == std::string_view::npos ? _text.size() : tag);
        if (tag == std::string_view::npos)
            break;
        std::string_view const rest = _text.substr(tag);
        // The longer openings are tested before the plain declaration, which they would match too;
        // a comment would then end at the first closing bracket inside it.
        if (rest.starts_with("<?"))
            skipPast("?>");
        else if (rest.starts_with("<!--"))
            skipPast("-->");
        else if (rest.starts_with("<![CDATA["))
            skipPast("]]>");
        else if (rest.starts_with("<!"))
            declaration();
        else if (rest.starts_with("</"))
            endTag();
        else
            startTag();
    }
    if (_depth != 0)
        damaged("it ends inside a value");
}

void XmlPlistScanner::text(std::size_t end)
{
    // Summed over all pieces, so many short texts reach the limit just as one long text does.
    _textBytes += end - _position;
    if (_textBytes > _limits.maxPayloadBytes)
        throw tooManyBytes(_limits);
    _position = end;
}

void XmlPlistScanner::skipPast(std::string_view terminator)
{
    std::size_t const end = _text.find(terminator, _position);
    if (end == std::string_view::npos)
        damaged("it ends inside markup");
    _position = end + terminator.size();
}

void XmlPlistScanner::declaration()
{
    std::size_t const end = _text.find('>', _position);
    if (end == std::string_view::npos)
        damaged("it ends inside markup");
    // A square bracket opens the block in which entities would be declared; the file is refused
    // whatever that block holds.
    if (_text.substr(_position, end - _position).find('[') != std::string_view::npos)
        throw ArchiveError("the file declares entities of its own, which are not read");
    _position = end + 1;
}

void XmlPlistScanner::endTag()
{
    // Checked before the decrement, because the unsigned depth would wrap around. Tag names are
    // not compared, only the balance is kept.
    if (_depth == 0)
        damaged("a value ends that never began");
    --_depth;
    skipPast(">");
}

void XmlPlistScanner::startTag()
{
    // Holds the quote character of the attribute value being read, or 0 outside one; a closing
    // bracket within quotes doesn't end the tag.
    char quote = 0;
    std::size_t end = _position + 1;
    for (; end < _text.size(); ++end) {
        char const c = _text[end];
        if (quote)
            quote = c == quote ? 0 : quote;
        else if (c == '"' || c == '\'')
            quote = c;
        else if (c == '>')
            break;
    }
    if (end == _text.size())
        damaged("it ends inside markup");
    if (++_elements > _limits.maxValues)
        throw tooManyValues(_limits);
    // A self-closing tag counts as an element but opens no level, as no end tag will follow to
    // lower the depth. The character before end is at worst the tag's own opening bracket, so the
    // index is valid.
    if (_text[end - 1] != '/' && ++_depth > _limits.maxNestingDepth)
        throw nestedTooDeep(_limits);
    _position = end + 1;
}

} // namespace platform
