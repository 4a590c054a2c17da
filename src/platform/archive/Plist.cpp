/*
 * Wraps nodes of the plist library in a move-only owner. The factories and parsers hand a raw node
 * to a unique_ptr, whose deleter frees it with everything below it. Adding a value to a dictionary
 * or array gives up the child's ownership, so the root alone frees the tree.
 */
#include "platform/archive/Plist.h"

#include <cstdlib>
#include <plist/plist.h>

namespace platform {

void Plist::Free::operator()(void* node) const
{
    plist_free(node);
}

Plist Plist::dictionary()
{
    return Plist(plist_new_dict());
}

Plist Plist::array()
{
    return Plist(plist_new_array());
}

Plist Plist::string(std::string const& value)
{
    // The library reads up to the first zero byte, so text after an embedded one is not stored.
    return Plist(plist_new_string(value.c_str()));
}

Plist Plist::integer(std::uint64_t bits)
{
    return Plist(plist_new_uint(bits));
}

Plist Plist::real(double value)
{
    return Plist(plist_new_real(value));
}

Plist Plist::boolean(bool value)
{
    return Plist(plist_new_bool(value ? 1 : 0));
}

Plist Plist::data(std::span<std::byte const> bytes)
{
    return Plist(plist_new_data(reinterpret_cast<char const*>(bytes.data()), bytes.size()));
}

Plist Plist::uid(std::uint64_t index)
{
    return Plist(plist_new_uid(index));
}

Plist Plist::fromBinary(std::span<std::byte const> bytes)
{
    // Stays null when parsing fails, which makes the returned Plist empty.
    plist_t root = nullptr;
    plist_from_bin(reinterpret_cast<char const*>(bytes.data()), static_cast<std::uint32_t>(bytes.size()), &root);
    return Plist(root);
}

Plist Plist::fromXml(std::span<std::byte const> bytes)
{
    plist_t root = nullptr;
    plist_from_xml(reinterpret_cast<char const*>(bytes.data()), static_cast<std::uint32_t>(bytes.size()), &root);
    return Plist(root);
}

void Plist::set(std::string const& key, Plist value)
{
    // The dictionary owns the node from here on; a value already under the key is replaced.
    plist_dict_set_item(_node.get(), key.c_str(), value.release());
}

void Plist::append(Plist value)
{
    plist_array_append_item(_node.get(), value.release());
}

std::vector<std::byte> Plist::toBinary() const
{
    char* bytes = nullptr;
    std::uint32_t length = 0;
    plist_to_bin(_node.get(), &bytes, &length);
    if (!bytes)
        return {};
    // Copied out because the buffer belongs to the library and has to go back through its own free
    // function.
    auto const* first = reinterpret_cast<std::byte const*>(bytes);
    std::vector<std::byte> result(first, first + length);
    plist_to_bin_free(bytes);
    return result;
}

} // namespace platform
