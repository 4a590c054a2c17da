#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "blocks/BTSoundBlock.h"

namespace platform {
class KeyedUnarchiver;
}

class BTAudioClip;

// Reads the blocks of a keyed archive that may come from anywhere. Every kind is made by its class name (and the
// fade block by its older name too) as a new block, then given its stored values through its setters, base class
// first; whatever a setter refuses becomes an ArchiveError. A block stands in one place only: a list that will stand
// in a container, or the recipe lists of sounds, which sounds may share. Sounds are not rendered while the archive is
// read: their samples are counted against the limits first, and renderSounds renders them all once the reading
// has succeeded, each sound after those in its recipe. Main thread only.
class BTBlockDecoder {
public:
    struct Limits {
        // Blocks in the whole file, each counted once however often it is referred to.
        uint32_t maxBlocks = 20'000;
        // The samples of one sound.
        uint32_t maxSoundSamples = 0;
        // The samples of all the sounds of the file together.
        uint64_t maxTotalSamples = 0;
    };
    // The largest width a stored block may have, in points: far beyond any made with the mouse, and small enough
    // that the widths of a whole canvas still add up in single precision.
    static constexpr float maxWidth = 1'000'000.0f;

    // Registers the block kinds with the unarchiver, which must outlive the decoder.
    BTBlockDecoder(platform::KeyedUnarchiver& unarchiver, Limits limits);
    BTBlockDecoder(BTBlockDecoder const&) = delete;
    BTBlockDecoder& operator=(BTBlockDecoder const&) = delete;

    platform::KeyedUnarchiver& unarchiver() const { return _unarchiver; }

    // A list of blocks that will stand in a container; a missing list is an empty one.
    BlockList decodeBlocks(std::string_view key);
    // A sound block that will stand in a container, or none.
    std::shared_ptr<BTSoundBlock> decodeSoundBlock(std::string_view key);
    // A recipe list of a sound; other sounds may share it, nothing else may hold its blocks.
    BTSoundBlock::Recipe decodeRecipe(std::string_view key);
    // The samples that older files store beside a sound's recipe, or none; the clip is the sound's own.
    std::shared_ptr<BTAudioClip> decodeStoredClip(std::string_view key);
    // A width in points, from 0 to maxWidth.
    float decodeWidth(std::string_view key);
    // A sound's samples per second, from 1 to 1,000,000, to be played or rendered; answers the rate.
    double checkSamplingRate(double rate) const;

    // The sound's samples count against the limits (an ArchiveError beyond them); it is rendered by renderSounds.
    void addSoundToRender(std::shared_ptr<BTSoundBlock> sound);
    // The samples of a sound of the file, rendered or stored, against the limits.
    void countSamples(uint32_t sampleCount);
    uint64_t samplesToRender() const { return _samplesToRender; }
    // Renders the sounds added, telling after each how many of the samples are done.
    void renderSounds(std::function<void(uint64_t rendered, uint64_t total)> const& progress);

private:
    void registerClasses();
    void registerKind(char const* className, std::shared_ptr<BTBlock> (*make)());
    void countBlock();
    // Each block of the list is taken by one place only.
    void claimBlocks(BlockList const& blocks, std::unordered_set<BTBlock const*>& place);
    void claimList(void const* list, std::unordered_set<void const*>& place);

    platform::KeyedUnarchiver& _unarchiver;
    Limits _limits;
    uint32_t _blockCount = 0;
    uint64_t _sampleCount = 0;
    uint64_t _samplesToRender = 0;
    std::vector<std::shared_ptr<BTSoundBlock>> _soundsToRender;
    std::unordered_set<BTBlock const*> _placedBlocks;
    std::unordered_set<BTBlock const*> _recipeBlocks;
    std::unordered_set<void const*> _placedLists;
    std::unordered_set<void const*> _recipes;
};
