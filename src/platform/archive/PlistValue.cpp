/*
 * Answers typed questions about a node that a Plist owns. Each accessor compares kind() with the
 * kind it serves before it calls the library, and answers zero, empty or no value on a mismatch. A
 * null node has the kind None, so a missing dictionary item takes the same path, and lookups can
 * be chained without checking each step. Strings and data come back as views into the node's own
 * memory.
 */
#include "platform/archive/PlistValue.h"

#include <plist/plist.h>

namespace platform {

std::string_view describe(PlistKind kind)
{
    switch (kind) {
    case PlistKind::None:
        return "nothing";
    case PlistKind::Dictionary:
        return "a dictionary";
    case PlistKind::Array:
        return "a list";
    case PlistKind::String:
        return "a string";
    case PlistKind::Integer:
    case PlistKind::Real:
        return "a number";
    case PlistKind::Boolean:
        return "a boolean";
    case PlistKind::Data:
        return "data";
    case PlistKind::Date:
        return "a date";
    case PlistKind::Uid:
        return "an object reference";
    }
    return "nothing";
}

PlistKind PlistValue::kind() const
{
    if (!_node)
        return PlistKind::None;
    switch (plist_get_node_type(_node)) {
    case PLIST_DICT:
        return PlistKind::Dictionary;
    case PLIST_ARRAY:
        return PlistKind::Array;
    case PLIST_STRING:
        return PlistKind::String;
    case PLIST_UINT:
        return PlistKind::Integer;
    case PLIST_REAL:
        return PlistKind::Real;
    case PLIST_BOOLEAN:
        return PlistKind::Boolean;
    case PLIST_DATA:
        return PlistKind::Data;
    case PLIST_DATE:
        return PlistKind::Date;
    case PLIST_UID:
        return PlistKind::Uid;
    // Library types without a counterpart here read as None, although exists() is still true for
    // them.
    default:
        return PlistKind::None;
    }
}

PlistValue PlistValue::item(std::string const& key) const
{
    if (kind() != PlistKind::Dictionary)
        return {};
    return PlistValue(plist_dict_get_item(_node, key.c_str()));
}

std::uint32_t PlistValue::count() const
{
    switch (kind()) {
    case PlistKind::Dictionary:
        return plist_dict_get_size(_node);
    case PlistKind::Array:
        return plist_array_get_size(_node);
    default:
        return 0;
    }
}

std::vector<PlistValue> PlistValue::elements() const
{
    std::vector<PlistValue> result;
    if (kind() != PlistKind::Array)
        return result;
    // With room for every item reserved, the loop never reallocates, so nothing throws between
    // creating the iterator and freeing it.
    result.reserve(count());
    // Iterating, not indexing: the library finds an array's n-th item by walking to it.
    plist_array_iter iter = nullptr;
    plist_array_new_iter(_node, &iter);
    // The comma makes the fetched item itself the loop condition: the library sets it to null past
    // the last one.
    for (plist_t item = nullptr; plist_array_next_item(_node, iter, &item), item;)
        result.emplace_back(item);
    free(iter);
    return result;
}

std::string_view PlistValue::string() const
{
    if (kind() != PlistKind::String)
        return {};
    std::uint64_t length = 0;
    char const* text = plist_get_string_ptr(_node, &length);
    // The length comes from the library, so a zero byte inside the text doesn't cut it short.
    return text ? std::string_view(text, length) : std::string_view();
}

std::uint64_t PlistValue::integerBits() const
{
    // The preset 0 is the answer for other kinds. A stored -1 gives 2^64 - 1, which a cast to
    // std::int64_t turns back into -1.
    std::uint64_t bits = 0;
    if (kind() == PlistKind::Integer)
        plist_get_uint_val(_node, &bits);
    return bits;
}

double PlistValue::real() const
{
    double value = 0;
    // Integers are not converted: a 3 stored as an integer answers 0 here, so a caller that
    // accepts both has to ask kind() and use integerBits().
    if (kind() == PlistKind::Real)
        plist_get_real_val(_node, &value);
    return value;
}

bool PlistValue::boolean() const
{
    std::uint8_t value = 0;
    if (kind() == PlistKind::Boolean)
        plist_get_bool_val(_node, &value);
    return value != 0;
}

std::span<std::byte const> PlistValue::data() const
{
    if (kind() != PlistKind::Data)
        return {};
    std::uint64_t length = 0;
    char const* bytes = plist_get_data_ptr(_node, &length);
    if (!bytes)
        return {};
    return {reinterpret_cast<std::byte const*>(bytes), static_cast<std::size_t>(length)};
}

std::uint64_t PlistValue::uid() const
{
    std::uint64_t index = 0;
    if (kind() == PlistKind::Uid)
        plist_get_uid_val(_node, &index);
    return index;
}

} // namespace platform
