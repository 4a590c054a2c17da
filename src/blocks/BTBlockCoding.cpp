// The stored form of every block kind in a project file: each kind's keys after those of its base class, written
// from the block's fields and read back through its setters in the same order.

#include "blocks/BTBlockDecoder.h"
#include "blocks/BTContainerBlock.h"
#include "blocks/BTCurveBlock.h"
#include "blocks/BTFadeBlock.h"
#include "blocks/BTLineBlock.h"
#include "blocks/BTLoopBlock.h"
#include "blocks/BTRandomBlock.h"
#include "blocks/BTSineBlock.h"
#include "blocks/BTSoundBlock.h"
#include "platform/archive/ArchiveError.h"
#include "platform/archive/KeyedArchiver.h"
#include "platform/archive/KeyedUnarchiver.h"
#include "synthesis/BTAudioClip.h"

using platform::KeyedArchiver;

namespace {

// Each string is part of the stored file format and is shared by a kind's encode and decode:
// changing one here makes its value read as missing from files already written. Curve and fade
// blocks both use leftValue and rightValue, which can't clash since neither kind derives from the
// other.
constexpr char const* widthKey = "width";
constexpr char const* minWidthKey = "minWidth";
constexpr char const* flippedKey = "flipped";
constexpr char const* resizableKey = "resizable";
constexpr char const* positionKey = "position";
constexpr char const* colorKey = "color";
constexpr char const* blocksKey = "blocks";
constexpr char const* leftValueKey = "leftValue";
constexpr char const* rightValueKey = "rightValue";
constexpr char const* loopCountKey = "loopCount";
constexpr char const* nodesKey = "nodes";
constexpr char const* randomnessKey = "randomness";
constexpr char const* waveFormBlocksKey = "waveFormBlocks";
constexpr char const* amplitudeBlocksKey = "amplitudeBlocks";
constexpr char const* frequencyBlocksKey = "frequencyBlocks";
constexpr char const* middleFrequencyKey = "middleFrequency";
constexpr char const* samplingRateKey = "samplingRate";
constexpr char const* sampleCountKey = "sampleCount";
// Only read here: encode writes no clip, so a sound that came with stored samples is written again
// as its recipe, rate and count.
constexpr char const* audioClipKey = "audioClip";

// A missing position reads as 0, which stands in the plus half as every value but "both halves" does; values that
// no block ever takes are refused.
int32_t decodePosition(platform::KeyedUnarchiver& unarchiver)
{
    int32_t const position = unarchiver.decodeInt32(positionKey);
    if (position < 0 || position > BTBlock::minusHalf)
        throw platform::ArchiveError(
            "a block of the file has the position " + std::to_string(position) + ", which no block takes");
    return position;
}

} // namespace

// The names run from the most derived class to the base, and the view classes are added behind
// them: {"BTLineBlock", "BTCurveBlock", "BTBlock"} gives six names, ending in "NSObject".
std::vector<std::string> BTBlock::classChain(std::initializer_list<char const*> names)
{
    std::vector<std::string> chain(names.begin(), names.end());
    chain.insert(chain.end(), {"NSView", "NSResponder", "NSObject"});
    return chain;
}

std::vector<std::string> BTBlock::archiveClassChain() const
{
    return classChain({"BTBlock"});
}

void BTBlock::encode(KeyedArchiver& archiver) const
{
    archiver.encodeFloat(widthKey, width());
    archiver.encodeFloat(minWidthKey, _minWidth);
    archiver.encodeBool(flippedKey, _flipped);
    archiver.encodeBool(resizableKey, _resizable);
    archiver.encodeInt32(positionKey, _position);
    // A block without a colour writes no key at all; decode then passes on to setColor whatever
    // the unarchiver answers for the missing key.
    if (_color)
        archiver.encodeColor(colorKey, *_color);
}

// A stored width below the kind's minimum is raised to it, since the width comes first.
void BTBlock::decode(BTBlockDecoder& decoder)
{
    auto& unarchiver = decoder.unarchiver();
    setWidth(decoder.decodeWidth(widthKey));
    setMinWidth(decoder.decodeWidth(minWidthKey));
    setFlipped(unarchiver.decodeBool(flippedKey));
    setResizable(unarchiver.decodeBool(resizableKey));
    // The setters are virtual, so for a container block this already switches its inner canvas to
    // both halves or one, before the stored inner blocks are read.
    setPosition(decodePosition(unarchiver));
    setColor(unarchiver.decodeColor(colorKey));
}

void BTCurveBlock::encode(KeyedArchiver& archiver) const
{
    BTBlock::encode(archiver);
    archiver.encodeDouble(leftValueKey, _leftValue);
    archiver.encodeDouble(rightValueKey, _rightValue);
}

void BTCurveBlock::decode(BTBlockDecoder& decoder)
{
    BTBlock::decode(decoder);
    setLeftValue(decoder.unarchiver().decodeFiniteDouble(leftValueKey));
    setRightValue(decoder.unarchiver().decodeFiniteDouble(rightValueKey));
}

std::vector<std::string> BTLineBlock::archiveClassChain() const
{
    // The first name must stay the one under which BTBlockDecoder registers the kind, or the block
    // can't be made again on reading.
    return classChain({"BTLineBlock", "BTCurveBlock", "BTBlock"});
}

std::vector<std::string> BTSineBlock::archiveClassChain() const
{
    return classChain({"BTSineBlock", "BTCurveBlock", "BTBlock"});
}

void BTContainerBlock::encode(KeyedArchiver& archiver) const
{
    BTBlock::encode(archiver);
    archiver.encodeList(blocksKey, blocks());
}

void BTContainerBlock::decode(BTBlockDecoder& decoder)
{
    BTBlock::decode(decoder);
    // The base part has to come first: the inner canvas takes blocks in its minus half only while
    // this block stands in both halves, and BTBlock::decode sets that position. A missing list
    // leaves the container empty rather than being refused.
    setBlocks(decoder.decodeBlocks(blocksKey));
}

std::vector<std::string> BTLoopBlock::archiveClassChain() const
{
    return classChain({"BTLoopBlock", "BTContainerBlock", "BTBlock"});
}

// The count is unsigned; the file holds its 32 bits as a signed integer.
void BTLoopBlock::encode(KeyedArchiver& archiver) const
{
    BTContainerBlock::encode(archiver);
    // A count of 3,000,000,000 is stored as -1,294,967,296; counts up to 2,147,483,647 are stored
    // unchanged.
    archiver.encodeInt32(loopCountKey, static_cast<int32_t>(_loopCount));
}

void BTLoopBlock::decode(BTBlockDecoder& decoder)
{
    BTContainerBlock::decode(decoder);
    // The cast adds 2^32 to a negative number, so -1,294,967,296 becomes 3,000,000,000 again.
    setLoopCount(static_cast<uint32_t>(decoder.unarchiver().decodeInt32(loopCountKey)));
}

std::vector<std::string> BTFadeBlock::archiveClassChain() const
{
    // A fade block is written under its present name, even when it was read under the older one.
    return classChain({"BTFadeBlock", "BTContainerBlock", "BTBlock"});
}

void BTFadeBlock::encode(KeyedArchiver& archiver) const
{
    BTContainerBlock::encode(archiver);
    archiver.encodeDouble(leftValueKey, _leftValue);
    archiver.encodeDouble(rightValueKey, _rightValue);
}

void BTFadeBlock::decode(BTBlockDecoder& decoder)
{
    BTContainerBlock::decode(decoder);
    setLeftValue(decoder.unarchiver().decodeFiniteDouble(leftValueKey));
    setRightValue(decoder.unarchiver().decodeFiniteDouble(rightValueKey));
}

std::vector<std::string> BTRandomBlock::archiveClassChain() const
{
    return classChain({"BTRandomBlock", "BTBlock"});
}

void BTRandomBlock::encode(KeyedArchiver& archiver) const
{
    BTBlock::encode(archiver);
    archiver.encodeList(nodesKey, _nodes);
    archiver.encodeFloat(randomnessKey, _randomness);
}

void BTRandomBlock::decode(BTBlockDecoder& decoder)
{
    BTBlock::decode(decoder);
    auto nodes = decoder.unarchiver().decodeFiniteDoubles(nodesKey);
    // Unlike a missing list of blocks, which reads as empty, missing nodes are refused. A list
    // that is present but empty passes this test and is left to setNodes.
    if (!nodes)
        throw platform::ArchiveError("a random block of the file has no nodes");
    setNodes(*nodes);
    setRandomness(decoder.unarchiver().decodeFiniteFloat(randomnessKey));
}

std::vector<std::string> BTSoundBlock::archiveClassChain() const
{
    return classChain({"BTSoundBlock", "BTBlock"});
}

void BTSoundBlock::encode(KeyedArchiver& archiver) const
{
    BTBlock::encode(archiver);
    // The lists are handed over as the shared pointers the sound holds, not as copies, since
    // several sounds may hold the same recipe list.
    archiver.encodeList(waveFormBlocksKey, _waveFormBlocks);
    archiver.encodeList(amplitudeBlocksKey, _amplitudeBlocks);
    archiver.encodeList(frequencyBlocksKey, _frequencyBlocks);
    archiver.encodeDouble(middleFrequencyKey, _middleFrequency);
    archiver.encodeDouble(samplingRateKey, _samplingRate);
    // Widened to 64 bits, the unsigned count keeps its value: 3,000,000,000 is stored as it is,
    // with no turn to a negative number as for the loop count.
    archiver.encodeInt64(sampleCountKey, _sampleCount);
}

// The stored count's low 32 bits, as the count was written from them.
void BTSoundBlock::decode(BTBlockDecoder& decoder)
{
    BTBlock::decode(decoder);
    auto& unarchiver = decoder.unarchiver();
    // The recipe goes straight into the fields, and each list is non-null afterwards, as
    // decodeRecipe answers an empty list for a missing key.
    _waveFormBlocks = decoder.decodeRecipe(waveFormBlocksKey);
    _amplitudeBlocks = decoder.decodeRecipe(amplitudeBlocksKey);
    _frequencyBlocks = decoder.decodeRecipe(frequencyBlocksKey);
    _middleFrequency = unarchiver.decodeFiniteDouble(middleFrequencyKey);
    _samplingRate = unarchiver.decodeFiniteDouble(samplingRateKey);
    // The cast keeps the value modulo 2^32: 4,294,967,301 becomes 5, and -1 becomes 4,294,967,295.
    // Without a stored clip, the result is still held against the sample limits by
    // addSoundToRender below.
    _sampleCount = static_cast<uint32_t>(unarchiver.decodeInt64(sampleCountKey));
    // A stored clip outranks the stored rate and count, so that both fields agree with the samples
    // that will be played. They are taken before the clip is moved away. The early return keeps
    // the sound out of the render queue and its samples from being counted twice, since
    // decodeStoredClip has counted them.
    if (auto clip = decoder.decodeStoredClip(audioClipKey)) {
        _samplingRate = clip->samplingRate();
        _sampleCount = clip->sampleCount();
        setAudioClip(std::move(clip));
        return;
    }
    // Only a sound to be rendered needs its own rate checked; a stored clip's rate was checked
    // when the clip was made. The check comes before the sound is counted and queued.
    decoder.checkSamplingRate(_samplingRate);
    // Nothing is rendered yet: the queue shares ownership of the sound until renderSounds reaches
    // it.
    decoder.addSoundToRender(sharedSoundBlock());
}
