/*
 * Streams a project as one JSON text by walking its block lists and its result block, with all
 * functions appending to the same writer. writeBlock opens an object, puts the values common to
 * all blocks first and those of the block's kind after them, and returns to writeBlocks for the
 * lists nested in a container or a sound. The order of the calls is the order of the text, so
 * moving a call changes the text that the same project gives.
 */
#include "document/BTProjectJson.h"

#include "blocks/BTContainerBlock.h"
#include "blocks/BTCurveBlock.h"
#include "blocks/BTFadeBlock.h"
#include "blocks/BTLoopBlock.h"
#include "blocks/BTRandomBlock.h"
#include "blocks/BTSoundBlock.h"
#include "document/BTProject.h"
#include "util/JsonWriter.h"

namespace {

// Declared ahead because a block writes its inner lists and a list writes its blocks, so each of
// the two is reached from the other.
void writeBlocks(util::JsonWriter& json, char const* key, BlockList const& blocks);
void writeBlock(util::JsonWriter& json, BTBlock const& block);

void writeNumber(util::JsonWriter& json, char const* key, double number)
{
    json.key(key);
    json.value(number);
}

// A block without a colour still gets the key, with null as its value, so every block's object has
// the same base keys.
void writeColor(util::JsonWriter& json, std::optional<platform::Color> const& color)
{
    json.key("color");
    if (!color)
        return json.null();
    json.beginObject();
    json.key("space");
    // The space goes in as its enumerator's number, so equal components in two different colour
    // spaces still give different texts.
    json.value(int64_t(color->colorSpace()));
    json.key("components");
    json.beginArray();
    for (int i = 0; i < color->numberOfComponents(); ++i)
        json.value(color->components()[size_t(i)]);
    json.endArray();
    json.endObject();
}

void writeBaseValues(util::JsonWriter& json, BTBlock const& block)
{
    json.key("kind");
    // The first name of the chain is the block's own class, the one the archive stores it under;
    // its base classes are left out.
    json.value(block.archiveClassChain().front());
    writeNumber(json, "width", block.width());
    writeNumber(json, "minWidth", block.minWidth());
    json.key("position");
    json.value(int64_t(block.position()));
    json.key("flipped");
    json.value(block.flipped());
    json.key("resizable");
    json.value(block.isResizable());
    writeColor(json, block.color());
}

void writeLevels(util::JsonWriter& json, double left, double right)
{
    writeNumber(json, "leftValue", left);
    writeNumber(json, "rightValue", right);
}

void writeRandomValues(util::JsonWriter& json, BTRandomBlock const& random)
{
    writeNumber(json, "randomness", random.randomness());
    json.key("nodeCount");
    json.value(int64_t(random.nodeCount()));
    json.key("nodes");
    json.beginArray();
    for (double node : random.nodes())
        json.value(node);
    json.endArray();
}

// Writes what the sound is made from and how many samples it has, not the samples themselves. The
// three lists are dereferenced without a test, so the sound must have all of them.
void writeSoundValues(util::JsonWriter& json, BTSoundBlock const& sound)
{
    writeNumber(json, "middleFrequency", sound.middleFrequency());
    writeNumber(json, "samplingRate", sound.samplingRate());
    json.key("sampleCount");
    json.value(int64_t(sound.sampleCount()));
    writeBlocks(json, "waveFormBlocks", *sound.waveFormBlocks());
    writeBlocks(json, "amplitudeBlocks", *sound.amplitudeBlocks());
    writeBlocks(json, "frequencyBlocks", *sound.frequencyBlocks());
}

// Finds the kind by casts that stand side by side, not as alternatives: a block that matches
// several of the types writes the values of each in this order, and one that matches none has just
// its base values.
void writeKindValues(util::JsonWriter& json, BTBlock const& block)
{
    if (auto const* curve = dynamic_cast<BTCurveBlock const*>(&block))
        writeLevels(json, curve->leftValue(), curve->rightValue());
    if (auto const* loop = dynamic_cast<BTLoopBlock const*>(&block)) {
        json.key("loopCount");
        json.value(int64_t(loop->loopCount()));
    }
    if (auto const* fade = dynamic_cast<BTFadeBlock const*>(&block))
        writeLevels(json, fade->leftValue(), fade->rightValue());
    if (auto const* container = dynamic_cast<BTContainerBlock const*>(&block))
        writeBlocks(json, "blocks", container->blocks());
    if (auto const* random = dynamic_cast<BTRandomBlock const*>(&block))
        writeRandomValues(json, *random);
    if (auto const* sound = dynamic_cast<BTSoundBlock const*>(&block))
        writeSoundValues(json, *sound);
}

void writeBlock(util::JsonWriter& json, BTBlock const& block)
{
    json.beginObject();
    writeBaseValues(json, block);
    writeKindValues(json, block);
    json.endObject();
}

void writeBlocks(util::JsonWriter& json, char const* key, BlockList const& blocks)
{
    json.key(key);
    json.beginArray();
    for (auto const& block : blocks)
        writeBlock(json, *block);
    json.endArray();
}

} // namespace

std::string BTProjectJson::describe(BTProject const& project)
{
    util::JsonWriter json;
    json.beginObject();
    writeBlocks(json, "waveFormBlocks", project.waveFormBlocks);
    writeBlocks(json, "frequencyBlocks", project.frequencyBlocks);
    writeBlocks(json, "amplitudeBlocks", project.amplitudeBlocks);
    writeNumber(json, "duration", project.duration);
    writeNumber(json, "frequency", project.frequency);
    // The key is out before the test, so both branches have to supply a value, or the next key
    // would follow a key.
    json.key("resultBlock");
    if (project.resultBlock)
        writeBlock(json, *project.resultBlock);
    else
        json.null();
    writeBlocks(json, "toolboxBlocks", project.toolboxBlocks);
    json.endObject();
    return json.text();
}
