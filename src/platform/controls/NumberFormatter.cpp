/*
 * Reads and writes a field's number with from_chars and to_chars, which ignore the locale, so the
 * decimal sign is a point everywhere.
 */
#include "platform/controls/NumberFormatter.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace platform {

namespace {

std::string_view trimmed(std::string_view text)
{
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    // from_chars accepts a minus sign but no plus, so "+5" would otherwise be refused.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    return text;
}

} // namespace

std::optional<double> NumberFormatter::numberFromString(std::string const& text) const
{
    auto number = trimmed(text);
    double value = 0;
    auto [end, failure] = std::from_chars(number.data(), number.data() + number.size(), value);
    // Parsing stops at the first character that doesn't fit, so "12a" is caught by the end check.
    if (number.empty() || failure != std::errc() || end != number.data() + number.size() || !std::isfinite(value))
        return std::nullopt;
    if (value < _minimum || value > _maximum)
        return std::nullopt;
    // Negative zero equals zero, so "-0" comes back as plain 0.
    return value == 0 ? 0.0 : value;
}

std::string NumberFormatter::stringFromNumber(double number) const
{
    char buffer[40];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, number).ptr;
    std::string text(buffer, end);
    // "4" becomes "4.0", while "2.5" and "1e+20" hold other characters and stay.
    bool plain = text.find_first_not_of("-0123456789") == std::string::npos;
    return plain ? text + ".0" : text;
}

} // namespace platform
