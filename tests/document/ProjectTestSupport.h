#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "blocks/BTFadeBlock.h"
#include "blocks/BTLineBlock.h"
#include "blocks/BTLoopBlock.h"
#include "blocks/BTRandomBlock.h"
#include "blocks/BTSineBlock.h"
#include "blocks/BTSoundBlock.h"
#include "document/BTProject.h"
#include "document/BTProjectFile.h"
#include "platform/archive/ArchiveError.h"
#include "platform/archive/KeyedArchiver.h"
#include "synthesis/BTAudioClip.h"

// Any archived object: a class chain and whatever keys the test writes, so that files can hold what the program
// never writes.
class StoredObject : public platform::Archivable {
public:
    using Keys = std::function<void(platform::KeyedArchiver&)>;

    static std::shared_ptr<StoredObject> make(std::string className, Keys keys)
    {
        return std::make_shared<StoredObject>(std::move(className), std::move(keys));
    }
    StoredObject(std::string className, Keys keys)
        : _className(std::move(className))
        , _keys(std::move(keys))
    {
    }

    std::vector<std::string> archiveClassChain() const override { return {_className, "NSObject"}; }
    void encode(platform::KeyedArchiver& archiver) const override { _keys(archiver); }

private:
    std::string _className;
    Keys _keys;
};

using Objects = std::vector<std::shared_ptr<platform::Archivable const>>;

// A file with the top-level keys that the test writes.
inline std::vector<std::byte> archiveWith(StoredObject::Keys const& keys)
{
    platform::KeyedArchiver archiver;
    keys(archiver);
    return archiver.finishEncoding();
}

// A file whose wave form canvas holds the objects, and nothing else.
inline std::vector<std::byte> waveFormFile(Objects const& objects)
{
    return archiveWith([&](platform::KeyedArchiver& archiver) { archiver.encodeList("waveFormBlocks", objects); });
}

inline std::shared_ptr<BTLineBlock> line(double left, double right, float width = 50)
{
    auto block = BTLineBlock::make(left, right);
    block->setWidth(width);
    return block;
}

inline std::shared_ptr<BTSineBlock> sine(double left, double right, int32_t position = BTBlock::plusHalf)
{
    auto block = BTSineBlock::make(left, right);
    block->setPosition(position);
    return block;
}

template <class Container> std::shared_ptr<Container> holding(std::shared_ptr<Container> block, BlockList blocks)
{
    block->setBlocks(blocks);
    return block;
}

inline std::shared_ptr<BTLoopBlock> loop(uint32_t count, BlockList blocks)
{
    auto block = holding(BTLoopBlock::make(), std::move(blocks));
    block->setLoopCount(count);
    return block;
}

inline std::shared_ptr<BTFadeBlock> fade(double left, double right, BlockList blocks)
{
    auto block = holding(BTFadeBlock::make(), std::move(blocks));
    block->setLeftValue(left);
    block->setRightValue(right);
    return block;
}

inline std::shared_ptr<BTSoundBlock> sound(BlockList waveForm, BlockList amplitude, uint32_t sampleCount)
{
    return BTSoundBlock::make(waveForm, amplitude, {sine(0, 0.5)}, 220, 44100, sampleCount);
}

// Every kind, nested several deep, in every position it may take, flipped and coloured here and there; sounds in
// the result container, in the toolbox (a copy sharing the result's recipe) and as material inside a loop.
inline BTProject everyKindProject()
{
    auto flippedLine = line(0.25, 1.0, 80);
    flippedLine->setFlipped(true);
    flippedLine->setColor(platform::Color::colorWithCalibratedRed(0.1, 0.2, 0.3, 0.5));
    auto random = BTRandomBlock::make();
    random->setPosition(BTBlock::bothHalves);
    random->setRandomness(0.7f);
    auto material = sound({line(0, 1)}, {line(1, 1)}, 700);
    auto deep
        = loop(3, {fade(0.2, 0.9, {sine(0.5, 1.0, BTBlock::minusHalf), loop(2, {line(1, 0), random})}), material});
    BTProject project;
    project.waveFormBlocks = {flippedLine, deep, sine(0, 1)};
    project.amplitudeBlocks = {fade(0.0, 1.0, {line(1, 1, 120)}), line(1, 0)};
    project.frequencyBlocks = {sine(0, 0.25, BTBlock::minusHalf)};
    project.duration = 0.05;
    project.frequency = 1.5;
    project.resultBlock = BTSoundBlock::make(
        project.waveFormBlocks, project.amplitudeBlocks, project.frequencyBlocks, 80 * std::pow(2.0, 1.5), 44100, 2205);
    project.resultBlock->setPosition(BTBlock::bothHalves);
    auto kept = std::static_pointer_cast<BTSoundBlock>(project.resultBlock->copy());
    kept->setPosition(BTBlock::plusHalf);
    project.toolboxBlocks = {kept, sound({sine(0, 1)}, {line(0.5, 0.5)}, 300)};
    return project;
}

inline std::vector<uint64_t> sampleBits(BTAudioClip const& clip)
{
    std::vector<uint64_t> bits;
    for (double sample : *clip.samples())
        bits.push_back(std::bit_cast<uint64_t>(sample));
    return bits;
}

// The message of the ArchiveError that reading the file throws, or "(read)" when it reads.
inline std::string refusal(std::vector<std::byte> const& bytes)
{
    try {
        BTProjectFile::decode(bytes);
    } catch (platform::ArchiveError const& error) {
        return error.what();
    }
    return "(read)";
}
