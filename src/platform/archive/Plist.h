#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/archive/PlistValue.h"

namespace platform {

// An owned property-list tree: built value by value for writing, or parsed from bytes that have been checked
// (BinaryPlistScanner, XmlPlistScanner) so that the library never sees a file that would overwhelm it.
class Plist {
public:
    // No value.
    Plist() = default;

    static Plist dictionary();
    static Plist array();
    static Plist string(std::string const& value);
    // Negative integers go in as their two's complement; the library writes them as signed 64-bit values.
    static Plist integer(std::uint64_t bits);
    static Plist real(double value);
    static Plist boolean(bool value);
    static Plist data(std::span<std::byte const> bytes);
    static Plist uid(std::uint64_t index);

    // An empty Plist when the bytes are not a property list of that form.
    static Plist fromBinary(std::span<std::byte const> bytes);
    static Plist fromXml(std::span<std::byte const> bytes);

    explicit operator bool() const { return _node != nullptr; }
    PlistValue value() const { return PlistValue(_node.get()); }

    // A dictionary takes the value under the key; an array appends it.
    void set(std::string const& key, Plist value);
    void append(Plist value);

    std::vector<std::byte> toBinary() const;

private:
    struct Free {
        void operator()(void* node) const;
    };

    explicit Plist(void* node)
        : _node(node)
    {
    }
    void* release() { return _node.release(); }

    std::unique_ptr<void, Free> _node;
};

} // namespace platform
