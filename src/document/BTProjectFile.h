#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <span>
#include <vector>

#include "blocks/BTBlockDecoder.h"
#include "document/BTProject.h"

// The project file: a keyed archive of the project's values under top-level keys, each block stored under its
// class name with its own keys. Reading treats the bytes as hostile: the archive's structure, every value's kind and
// range, the places of the blocks and the samples the sounds ask for are checked before anything is rendered, and
// whatever is wrong is an ArchiveError whose message says what, in a sentence for the user. Main thread only.
class BTProjectFile {
public:
    static constexpr char const* typeName = "Brim Tone Project";
    static constexpr char const* extension = "brimtone";
    // What reading may ask for: no more than the project file limits of the archive and of the sounds.
    static constexpr std::size_t maxFileBytes = std::size_t(64) << 20;

    // The fraction of the reading done, 0 to 1, told as the sounds are rendered.
    using Progress = std::function<void(double fraction)>;

    // How many blocks and samples a project may hold: the longest sound each, an hour in all.
    static BTBlockDecoder::Limits defaultLimits();

    static std::vector<std::byte> encode(BTProject const& project);
    // Every sound of the project has its samples when it returns, rendered anew from its recipe.
    static BTProject decode(std::span<std::byte const> bytes, Progress const& progress = {},
        BTBlockDecoder::Limits const& limits = defaultLimits());

    // The bytes of a project file on the disk; FileReadError when they can't be read or are too many.
    static std::vector<std::byte> read(std::filesystem::path const& path);
    // Writes through a replacement file, so that a failed write keeps the old file whole; FileWriteError says why.
    static void write(std::filesystem::path const& path, std::span<std::byte const> bytes);
};
