#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class PlistKind { None, Dictionary, Array, String, Integer, Real, Boolean, Data, Date, Uid };

// The kind as a reader names it in a message: "a string", "a list" ...
std::string_view describe(PlistKind kind);

// A value inside a parsed property list, not owned; valid while its Plist lives. An accessor asked for another
// kind than the value's answers zero or empty, so callers check kind() first.
class PlistValue {
public:
    PlistValue() = default;
    explicit PlistValue(void* node)
        : _node(node)
    {
    }

    bool exists() const { return _node != nullptr; }
    PlistKind kind() const;

    // A dictionary's value under the key; none when it has no such key.
    PlistValue item(std::string const& key) const;
    // The number of items of a dictionary or an array.
    std::uint32_t count() const;
    // An array's items, in order.
    std::vector<PlistValue> elements() const;

    std::string_view string() const;
    // An integer's 64 bits; the library keeps integers unsigned, so a negative one comes back in two's complement.
    std::uint64_t integerBits() const;
    double real() const;
    bool boolean() const;
    std::span<std::byte const> data() const;
    std::uint64_t uid() const;

private:
    void* _node = nullptr;
};

} // namespace platform
