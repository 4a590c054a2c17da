/*
 * Builds project archives by hand, with keys left out, older class names or stored samples, and
 * checks what BTProjectFile::decode() makes of them. The block tests go through readBlock(), which
 * puts one object on the wave form canvas and casts what comes back to the expected kind. The last
 * test goes the other way and searches an encoded project for names that must not be in it.
 */
#include <gtest/gtest.h>

#include "ProjectTestSupport.h"
#include "blocks/BTStoredAudioClip.h"

using platform::KeyedArchiver;

namespace {

template <class Kind> std::shared_ptr<Kind> onlyWaveFormBlock(BTProject const& project)
{
    EXPECT_EQ(project.waveFormBlocks.size(), 1u);
    // at() throws on an empty list, so a failed count above ends the test instead of reading past
    // the end. A block of another kind gives null.
    return std::dynamic_pointer_cast<Kind>(project.waveFormBlocks.at(0));
}

template <class Kind> std::shared_ptr<Kind> readBlock(char const* className, StoredObject::Keys keys)
{
    return onlyWaveFormBlock<Kind>(BTProjectFile::decode(waveFormFile({StoredObject::make(className, keys)})));
}

// A file of older days: the sound's samples under "audioClip", at another rate and count than the recipe says.
std::vector<std::byte> fileWithStoredSamples(std::shared_ptr<BTAudioClip> const& clip)
{
    // The clip holds its own rate, while the sound's keys below claim 44100 samples at 44100, one
    // second. The disagreement shows which of the two the reader follows.
    auto stored = std::make_shared<BTStoredAudioClip>(clip);
    auto sound = StoredObject::make("BTSoundBlock", [=](KeyedArchiver& archiver) {
        archiver.encodeList("waveFormBlocks", BlockList {line(0, 1)});
        archiver.encodeDouble("middleFrequency", 100);
        archiver.encodeDouble("samplingRate", 44100);
        archiver.encodeInt64("sampleCount", 44100);
        archiver.encodeObject("audioClip", stored);
    });
    return archiveWith([&](KeyedArchiver& archiver) { archiver.encodeObject("resultBlock", sound); });
}

TEST(BTProjectFileCompatibility, MissingTopLevelKeysReadAsEmptyAndZero)
{
    auto const read = BTProjectFile::decode(archiveWith([](KeyedArchiver&) {}));
    EXPECT_TRUE(read.waveFormBlocks.empty() && read.frequencyBlocks.empty() && read.amplitudeBlocks.empty());
    EXPECT_TRUE(read.toolboxBlocks.empty());
    EXPECT_EQ(read.resultBlock, nullptr);
    EXPECT_EQ(read.duration, 0.0);
    EXPECT_EQ(read.frequency, 0.0);
}

TEST(BTProjectFileCompatibility, MissingBlockKeysKeepTheNewBlocksDefaultsWhereTheSettersDo)
{
    // A missing number reads as 0. The width is set while the new block's minimum of 20 still
    // holds, so 0 becomes 20, and only then is the minimum replaced by the stored 0. In the other
    // order the width would not be raised.
    auto const sine = readBlock<BTSineBlock>("BTSineBlock", [](KeyedArchiver&) {});
    ASSERT_TRUE(sine);
    EXPECT_EQ(sine->width(), 20.0f) << "a missing width is raised to the minimum";
    EXPECT_EQ(sine->minWidth(), 0.0f) << "taken as stored, after the width";
    EXPECT_EQ(sine->position(), 0);
    EXPECT_FALSE(sine->isResizable());
    EXPECT_EQ(sine->leftValue(), 0.0);
    EXPECT_EQ(sine->rightValue(), 0.0);
    auto const fade = readBlock<BTFadeBlock>("BTFadeBlock", [](KeyedArchiver&) {});
    EXPECT_EQ(fade->leftValue(), 0.0);
    EXPECT_EQ(fade->rightValue(), 0.0);
    EXPECT_EQ(fade->width(), 65.0f);
    auto const random = readBlock<BTRandomBlock>("BTRandomBlock", [](KeyedArchiver& archiver) {
        // The nodes have to be given, since a random block without them is refused.
        archiver.encodeList("nodes", std::vector {0.5, -1.0});
    });
    EXPECT_EQ(random->nodeCount(), 2u) << "a missing randomness reads as 0";
    EXPECT_EQ(random->nodes(), (std::vector {0.5, -1.0}));
}

TEST(BTProjectFileCompatibility, LoopCounts)
{
    struct Case {
        std::optional<int32_t> stored;
        uint32_t read;
    };
    // A stored 0 and a missing key both read as 2. The stored -1 is taken as unsigned with the
    // same bits, which gives 4294967295.
    for (auto const& [stored, expected] :
        {Case {5000, 5000}, Case {0, 2}, Case {std::nullopt, 2}, Case {-1, 0xffffffff}}) {
        auto const loop = readBlock<BTLoopBlock>("BTLoopBlock", [=](KeyedArchiver& archiver) {
            if (stored)
                archiver.encodeInt32("loopCount", *stored);
        });
        // In a failure message -999 marks the case where the key was left out.
        EXPECT_EQ(loop->loopCount(), expected) << (stored ? *stored : -999);
    }
}

TEST(BTProjectFileCompatibility, OlderClassNameOfTheFadeBlock)
{
    // Only the class name is old; the keys are those of today's fade block.
    auto const fade = readBlock<BTFadeBlock>("NSLinearAmplifierBlock", [](KeyedArchiver& archiver) {
        archiver.encodeFloat("width", 90);
        archiver.encodeList("blocks", BlockList {line(0, 1)});
        archiver.encodeDouble("leftValue", 0.75);
        archiver.encodeDouble("rightValue", 0.25);
    });
    ASSERT_TRUE(fade);
    EXPECT_EQ(fade->leftValue(), 0.75);
    EXPECT_EQ(fade->rightValue(), 0.25);
    EXPECT_EQ(fade->blocks().size(), 1u);
}

TEST(BTProjectFileCompatibility, StoredSamplesAreUsedWithTheirRateAndCount)
{
    auto const clip
        = BTAudioClip::make(22050, std::make_shared<std::vector<double> const>(std::vector {0.5, -0.25, 1.0}));
    auto const read = BTProjectFile::decode(fileWithStoredSamples(clip));
    ASSERT_TRUE(read.resultBlock && read.resultBlock->audioClip());
    // Rate and count come from the clip, 22050 and 3, but the middle frequency still comes from
    // the sound's own keys.
    EXPECT_EQ(read.resultBlock->samplingRate(), 22050);
    EXPECT_EQ(read.resultBlock->sampleCount(), 3u);
    EXPECT_EQ(*read.resultBlock->audioClip()->samples(), *clip->samples());
    EXPECT_EQ(read.resultBlock->middleFrequency(), 100);
}

// The program itself never writes the samples.
TEST(BTProjectFileCompatibility, SamplesAreNotWritten)
{
    BTProject project;
    project.resultBlock = sound({line(0, 1)}, {line(1, 1)}, 100);
    auto const bytes = BTProjectFile::encode(project);
    // The length is passed along because an archive may contain zero bytes, which would otherwise
    // cut the text short and hide a match.
    std::string const text(reinterpret_cast<char const*>(bytes.data()), bytes.size());
    EXPECT_EQ(text.find("audioClip"), std::string::npos);
    EXPECT_EQ(text.find("BTAudioClip"), std::string::npos);
}

} // namespace
