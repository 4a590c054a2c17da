#include <cstddef>
#include <cstdint>
#include <span>

#include "document/BTProjectFile.h"
#include "platform/archive/ArchiveError.h"
#include "platform/host/offscreen/OffscreenApplication.h"

// Blocks are views with controls, which need the offscreen host's fonts.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static platform::OffscreenApplication application(*argc, *argv);
    return 0;
}

// The project reader on any bytes, as opening a file runs it, with every sound rendered; the samples bounded far
// below the program's own so that each input takes a moment. Refusing the bytes with an ArchiveError is the only
// failure allowed.
extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    auto limits = BTProjectFile::defaultLimits();
    limits.maxSoundSamples = 20'000;
    limits.maxTotalSamples = 100'000;
    limits.maxBlocks = 2'000;
    try {
        BTProjectFile::decode(std::as_bytes(std::span(data, size)), {}, limits);
    } catch (platform::ArchiveError const&) {
    }
    return 0;
}
