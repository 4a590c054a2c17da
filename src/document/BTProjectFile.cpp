/*
 * Converts a project to archive bytes and back, and reads and writes those bytes as files.
 * Encoding and decoding are separate from file access, so a caller reads bytes first and then
 * decodes them. Decoding collects the blocks and settings, then renders the sounds as its last
 * step.
 */
#include "document/BTProjectFile.h"

#include "blocks/BTBlockDecoder.h"
#include "blocks/BTSoundBlock.h"
#include "document/BTSoundLimits.h"
#include "platform/archive/KeyedArchiver.h"
#include "platform/archive/KeyedUnarchiver.h"
#include "platform/files/FileContents.h"

namespace {

// Shared by encode and decode. Changing one of these strings would make that value unfindable in
// existing files.
constexpr char const* waveFormBlocksKey = "waveFormBlocks";
constexpr char const* frequencyBlocksKey = "frequencyBlocks";
constexpr char const* amplitudeBlocksKey = "amplitudeBlocks";
constexpr char const* durationKey = "duration";
constexpr char const* frequencyKey = "frequency";
constexpr char const* resultBlockKey = "resultBlock";
constexpr char const* toolboxBlocksKey = "toolboxBlocks";

// The same size limit as in read, so bytes that reach decode by another way are bounded too.
platform::ArchiveLimits archiveLimits()
{
    platform::ArchiveLimits limits;
    limits.maxInputBytes = BTProjectFile::maxFileBytes;
    return limits;
}

} // namespace

// Bounds the samples twice, for a single sound and for the project's sounds together, as many
// sounds within the first limit could still add up to too much.
BTBlockDecoder::Limits BTProjectFile::defaultLimits()
{
    BTBlockDecoder::Limits limits;
    limits.maxSoundSamples = btsoundlimits::maxSoundSamples;
    limits.maxTotalSamples = btsoundlimits::maxProjectSamples;
    return limits;
}

std::vector<std::byte> BTProjectFile::encode(BTProject const& project)
{
    platform::KeyedArchiver archiver;
    archiver.encodeList(waveFormBlocksKey, project.waveFormBlocks);
    archiver.encodeList(frequencyBlocksKey, project.frequencyBlocks);
    archiver.encodeList(amplitudeBlocksKey, project.amplitudeBlocks);
    archiver.encodeDouble(durationKey, project.duration);
    archiver.encodeDouble(frequencyKey, project.frequency);
    archiver.encodeObject(resultBlockKey, project.resultBlock);
    archiver.encodeList(toolboxBlocksKey, project.toolboxBlocks);
    return archiver.finishEncoding();
}

// The settings are kept as they are, however long a sound they would make: Create says what it can't do.
BTProject BTProjectFile::decode(
    std::span<std::byte const> bytes, Progress const& progress, BTBlockDecoder::Limits const& limits)
{
    platform::KeyedUnarchiver unarchiver(bytes, archiveLimits());
    BTBlockDecoder decoder(unarchiver, limits);
    BTProject project;
    project.waveFormBlocks = decoder.decodeBlocks(waveFormBlocksKey);
    project.frequencyBlocks = decoder.decodeBlocks(frequencyBlocksKey);
    project.amplitudeBlocks = decoder.decodeBlocks(amplitudeBlocksKey);
    project.toolboxBlocks = decoder.decodeBlocks(toolboxBlocksKey);
    project.resultBlock = decoder.decodeSoundBlock(resultBlockKey);
    project.duration = unarchiver.decodeFiniteDouble(durationKey);
    project.frequency = unarchiver.decodeFiniteDouble(frequencyKey);
    // Rendering waits until the canvases, the toolbox and the result block are decoded, so that
    // the total covers the sounds of them all.
    decoder.renderSounds([&](uint64_t rendered, uint64_t total) {
        // The progress function may be empty. Converting before dividing keeps the fraction: 1 of
        // 4 gives 0.25, where integer division would give 0.
        if (progress)
            progress(double(rendered) / double(total));
    });
    return project;
}

std::vector<std::byte> BTProjectFile::read(std::filesystem::path const& path)
{
    // The limit is handed to the reader, so it applies before any decoding starts.
    return platform::readFileContents(path, maxFileBytes);
}

void BTProjectFile::write(std::filesystem::path const& path, std::span<std::byte const> bytes)
{
    platform::writeFileContents(path, bytes);
}
