#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// How much an archive may ask of the reader. The file is checked against these before the property-list library
// builds anything from it. With the defaults, reading the worst file costs under a second and about 300 MiB: values
// about 120 bytes each, the strings and data once in the parsed list and once more when decoded.
struct ArchiveLimits {
    // The size of the file.
    std::size_t maxInputBytes = std::size_t(64) << 20;
    // The property-list values the file expands to; a value that a binary list refers to twice is built twice.
    std::uint64_t maxValues = 1'000'000;
    // The bytes of strings and data the file expands to, counted like the values.
    std::uint64_t maxPayloadBytes = std::uint64_t(64) << 20;
    // Property-list containers inside each other; a keyed archive needs seven.
    std::uint32_t maxNestingDepth = 32;
    // Archived objects inside each other (through references), counting lists.
    std::uint32_t maxObjectDepth = 256;
};

} // namespace platform
