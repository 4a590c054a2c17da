#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/archive/ArchiveLimits.h"

namespace platform {

// Walks a binary property list's object table before the library parses it, which it does recursively and by
// copying every value that is referred to more than once: offsets and references must lie inside the file, no
// container may contain itself, and the tree the library would build must stay within the limits in depth, values
// and bytes. Throws ArchiveError otherwise. Uses no recursion itself.
class BinaryPlistScanner {
public:
    static void check(std::span<std::byte const> bytes, ArchiveLimits const& limits);

private:
    struct Object {
        std::uint64_t payloadBytes = 0;
        std::uint64_t referencesOffset = 0;
        std::uint64_t referenceCount = 0;
        bool isDictionary = false;
    };
    struct Totals {
        std::uint64_t values = 0;
        std::uint64_t payloadBytes = 0;
        std::uint32_t depth = 0;
    };
    enum class State : std::uint8_t { Unvisited, Open, Done };

    BinaryPlistScanner(std::span<std::byte const> bytes, ArchiveLimits const& limits);
    void readTrailer();
    void walk();
    void open(std::uint64_t index);
    void close();
    void add(Totals& parent, Totals const& child) const;

    std::uint64_t read(std::uint64_t offset, unsigned width) const;
    std::uint64_t offsetOf(std::uint64_t index) const;
    std::uint8_t markerOf(std::uint64_t index) const { return std::to_integer<std::uint8_t>(_bytes[offsetOf(index)]); }
    Object objectAt(std::uint64_t index) const;
    std::uint64_t countAt(std::uint64_t& position, std::uint8_t marker) const;
    std::uint64_t referenceAt(Object const& object, std::uint64_t i) const;
    void requireRoom(std::uint64_t position, std::uint64_t count, std::uint64_t unit) const;

    std::span<std::byte const> _bytes;
    ArchiveLimits const& _limits;
    unsigned _offsetWidth = 0;
    unsigned _referenceWidth = 0;
    std::uint64_t _objectCount = 0;
    std::uint64_t _topObject = 0;
    std::uint64_t _offsetTable = 0;

    struct Frame {
        std::uint64_t index;
        Object object;
        std::uint64_t next = 0;
        Totals totals;
    };
    std::vector<State> _states;
    std::vector<Totals> _totals;
    std::vector<Frame> _stack;
};

} // namespace platform
