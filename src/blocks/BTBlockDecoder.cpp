/*
 * Turns a keyed archive into blocks through one factory per class name. A factory counts the
 * block, makes it and calls its decode, which comes back here for lists, recipes, widths and
 * clips, so control recurses through nested blocks. The counts and the sets of claimed lists and
 * blocks are never reset and so add up over the decoder's life. Sounds without stored samples wait
 * in a queue until the caller runs renderSounds.
 */
#include "blocks/BTBlockDecoder.h"

#include <cstdio>

#include "blocks/BTFadeBlock.h"
#include "blocks/BTLineBlock.h"
#include "blocks/BTLoopBlock.h"
#include "blocks/BTRandomBlock.h"
#include "blocks/BTSineBlock.h"
#include "blocks/BTStoredAudioClip.h"
#include "platform/archive/ArchiveError.h"
#include "platform/archive/KeyedUnarchiver.h"
#include "synthesis/BTAudioClip.h"
#include "util/BTBlockException.h"

using platform::ArchiveError;

namespace {

// Older files store the fade block under this name.
constexpr char const* olderFadeBlockName = "NSLinearAmplifierBlock";
constexpr double maxSamplingRate = 1'000'000;

constexpr char const* samples = " samples";

// %g keeps six significant digits and small values readable: 0.0000001 gives "1e-07", where
// std::to_string would give "0.000000". The longest results are far shorter than the buffer.
std::string numberText(double number)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", number);
    return text;
}

} // namespace

BTBlockDecoder::BTBlockDecoder(platform::KeyedUnarchiver& unarchiver, Limits limits)
    : _unarchiver(unarchiver)
    , _limits(limits)
{
    registerClasses();
}

void BTBlockDecoder::registerKind(char const* className, std::shared_ptr<BTBlock> (*make)())
{
    // The factory keeps this and the className pointer, so the decoder must be alive whenever the
    // unarchiver makes an object, and the name must be a string that lasts, such as a literal.
    _unarchiver.registerClass(className, [this, className, make](platform::KeyedUnarchiver&) {
        // Counted before it is made, so a file with too many blocks stops before building another
        // one.
        countBlock();
        auto block = make();
        try {
            block->decode(*this);
        } catch (BTBlockException const& refusal) {
            throw ArchiveError(std::string("a ") + className + " of the file can't be made: " + refusal.what());
        }
        return std::shared_ptr<platform::Archivable>(std::move(block));
    });
}

void BTBlockDecoder::registerClasses()
{
    registerKind("BTLineBlock", []() -> std::shared_ptr<BTBlock> { return BTLineBlock::make(); });
    registerKind("BTSineBlock", []() -> std::shared_ptr<BTBlock> { return BTSineBlock::make(); });
    // The stored nodes replace the new block's: it draws none from the random sequence.
    registerKind("BTRandomBlock", []() -> std::shared_ptr<BTBlock> { return BTRandomBlock::make({}, 0.2f); });
    registerKind("BTLoopBlock", []() -> std::shared_ptr<BTBlock> { return BTLoopBlock::make(); });
    registerKind("BTFadeBlock", []() -> std::shared_ptr<BTBlock> { return BTFadeBlock::make(); });
    registerKind("BTSoundBlock", []() -> std::shared_ptr<BTBlock> { return BTSoundBlock::makeBare(); });
    _unarchiver.setClass(olderFadeBlockName, "BTFadeBlock");
    // Clips don't go through registerKind and so don't count as blocks; their samples are counted
    // in decodeStoredClip.
    _unarchiver.registerClass(BTStoredAudioClip::className, [this](platform::KeyedUnarchiver& unarchiver) {
        double const rate = checkSamplingRate(unarchiver.decodeFiniteDouble(BTAudioClip::samplingRateKey()));
        auto const data = unarchiver.decodeData(BTAudioClip::dataKey());
        // A clip without data is not refused but made with a null pointer in place of the samples.
        auto clip = data ? BTAudioClip::makeWithBytes(rate, *data) : BTAudioClip::make(rate, nullptr);
        return std::make_shared<BTStoredAudioClip>(std::move(clip));
    });
}

void BTBlockDecoder::countBlock()
{
    // The limit itself is allowed: with 20,000, the 20,000th block passes and the 20,001st throws.
    if (++_blockCount > _limits.maxBlocks)
        throw ArchiveError("the file holds more than " + std::to_string(_limits.maxBlocks) + " blocks");
}

void BTBlockDecoder::claimList(void const* list, std::unordered_set<void const*>& place)
{
    // Lists are told apart by address, not by contents. Looking in both sets also catches a list
    // used once in a container and once as a recipe.
    if (_placedLists.contains(list) || _recipes.contains(list))
        throw ArchiveError("the file puts one list of blocks in two places");
    place.insert(list);
}

void BTBlockDecoder::claimBlocks(BlockList const& blocks, std::unordered_set<BTBlock const*>& place)
{
    // Blocks are claimed one at a time, so a block named twice within one list is caught at its
    // second entry.
    for (auto const& block : blocks)
        if (_placedBlocks.contains(block.get()) || _recipeBlocks.contains(block.get())
            || !place.insert(block.get()).second)
            throw ArchiveError("the file puts one block in two places");
}

BlockList BTBlockDecoder::decodeBlocks(std::string_view key)
{
    auto list = _unarchiver.decodeList<std::shared_ptr<BTBlock>>(key);
    if (!list)
        return {};
    claimList(list.get(), _placedLists);
    claimBlocks(*list, _placedBlocks);
    return *list;
}

std::shared_ptr<BTSoundBlock> BTBlockDecoder::decodeSoundBlock(std::string_view key)
{
    auto sound = _unarchiver.decodeObject<BTSoundBlock>(key);
    if (sound)
        claimBlocks({sound}, _placedBlocks);
    return sound;
}

BTSoundBlock::Recipe BTBlockDecoder::decodeRecipe(std::string_view key)
{
    auto list = _unarchiver.decodeList<std::shared_ptr<BTBlock>>(key);
    if (!list)
        return std::make_shared<BlockList const>();
    // A recipe seen before must return here: its list and blocks are already claimed, and claiming
    // them again would refuse the sharing that sounds are allowed.
    if (_recipes.contains(list.get()))
        return list;
    claimList(list.get(), _recipes);
    claimBlocks(*list, _recipeBlocks);
    return list;
}

std::shared_ptr<BTAudioClip> BTBlockDecoder::decodeStoredClip(std::string_view key)
{
    auto stored = _unarchiver.decodeObject<BTStoredAudioClip>(key);
    if (!stored)
        return nullptr;
    // Counted before the copy is made, and once per sound: a clip of 1,000,000 samples used by two
    // sounds adds 2,000,000 to the total.
    countSamples(stored->clip()->sampleCount());
    // Two sounds may refer to one stored clip; each plays a clip of its own.
    return stored->clip()->copy();
}

float BTBlockDecoder::decodeWidth(std::string_view key)
{
    float const width = _unarchiver.decodeFiniteFloat(key);
    // Both 0 and maxWidth pass. NaN would slip through these comparisons, so the value has to be
    // read as a finite one.
    if (width < 0 || width > maxWidth)
        throw ArchiveError("a block of the file is " + numberText(width) + " points wide, which no block can be");
    return width;
}

double BTBlockDecoder::checkSamplingRate(double rate) const
{
    // Written as a negated range so that NaN, which fails every comparison, is refused too.
    if (!(rate >= 1 && rate <= maxSamplingRate))
        throw ArchiveError("a sound of the file has a sampling rate of " + numberText(rate)
            + " samples per second, which can't be played");
    return rate;
}

void BTBlockDecoder::countSamples(uint32_t sampleCount)
{
    if (sampleCount > _limits.maxSoundSamples)
        throw ArchiveError("a sound of the file has " + std::to_string(sampleCount) + samples
            + ", more than the longest sound (" + std::to_string(_limits.maxSoundSamples) + samples + ")");
    // The sum has 64 bits, so adding 32-bit counts doesn't wrap before the limit is tested.
    _sampleCount += sampleCount;
    if (_sampleCount > _limits.maxTotalSamples)
        throw ArchiveError("the sounds of the file have more than " + std::to_string(_limits.maxTotalSamples) + samples
            + " together, more than a project may hold");
}

void BTBlockDecoder::addSoundToRender(std::shared_ptr<BTSoundBlock> sound)
{
    // Throws before the sound is queued. Stored clips enter _sampleCount but not _samplesToRender,
    // which is the total for the progress.
    countSamples(sound->sampleCount());
    _samplesToRender += sound->sampleCount();
    _soundsToRender.push_back(std::move(sound));
}

// A sound's factory finishes after those of the sounds in its recipe, so they come first.
void BTBlockDecoder::renderSounds(std::function<void(uint64_t rendered, uint64_t total)> const& progress)
{
    uint64_t rendered = 0;
    for (auto const& sound : _soundsToRender) {
        sound->renderSound();
        rendered += sound->sampleCount();
        // Two sounds of 100 and 300 samples report 100 of 400, then 400 of 400. The function must
        // be callable once a sound is queued.
        progress(rendered, _samplesToRender);
    }
    _soundsToRender.clear();
}
