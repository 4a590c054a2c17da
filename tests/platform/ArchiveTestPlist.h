#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Binary property lists built value by value, damaged on purpose where a test asks: any marker and payload,
// references that point anywhere, trailers that lie.
class ArchiveTestBinaryPlist {
public:
    struct Trailer {
        std::optional<std::uint64_t> objectCount = {};
        std::optional<std::uint64_t> offsetTable = {};
        std::optional<std::uint8_t> offsetWidth = {};
        std::optional<std::uint8_t> referenceWidth = {};
    };

    // Each adds a value and answers its index.
    std::uint64_t raw(std::vector<std::uint8_t> bytes);
    std::uint64_t integer(std::uint64_t value);
    std::uint64_t string(std::string const& ascii);
    std::uint64_t uid(std::uint32_t index);
    std::uint64_t data(std::size_t size);
    std::uint64_t array(std::vector<std::uint64_t> const& references);
    std::uint64_t dictionary(std::vector<std::uint64_t> const& keys, std::vector<std::uint64_t> const& values);

    // A keyed archive around the given values as its object table ("$null" is added first) and top level.
    std::uint64_t keyedArchive(std::vector<std::uint64_t> const& objects, std::vector<std::uint64_t> const& topKeys,
        std::vector<std::uint64_t> const& topValues);

    std::vector<std::byte> bytes(std::uint64_t top) const;
    std::vector<std::byte> bytes(std::uint64_t top, Trailer const& trailer) const;

private:
    static void appendCount(std::vector<std::uint8_t>& bytes, std::uint8_t kind, std::uint64_t count);
    void appendReferences(std::vector<std::uint8_t>& bytes, std::vector<std::uint64_t> const& references) const;

    static constexpr unsigned referenceWidth = 4;
    std::vector<std::vector<std::uint8_t>> _objects;
};

// An XML keyed archive, written as the format writes references there (a dictionary with "CF$UID").
namespace xmlarchive {
std::string uid(int index);
std::string classRecord(std::string const& name);
// An archived object of the class whose record is at the index, with the given keys and values.
std::string object(int classIndex, std::string const& members);
// The archive whose object table is "$null" followed by the given objects.
std::string archive(std::string const& objects, std::string const& top);
} // namespace xmlarchive
