#pragma once

#include <cstddef>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <vector>

namespace platform {

// Why a file could not be read, in words for the user.
class FileReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads a whole file of at most maxBytes (a larger one is refused before anything is read); throws FileReadError.
std::vector<std::byte> readFileContents(std::filesystem::path const& path, std::size_t maxBytes);

// Writes the bytes through a ReplacementFile: the destination is either the old file or the complete new one.
// Throws FileWriteError, leaving the old file as it was.
void writeFileContents(std::filesystem::path const& path, std::span<std::byte const> bytes);

} // namespace platform
