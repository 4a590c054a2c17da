/*
 * Encodes projects to bytes and decodes them again, in memory throughout, then compares what comes
 * back with what went in. Most tests start from everyKindProject(), whose block positions the
 * helpers rely on, while the others build a small project around one property. Decoded blocks are
 * new objects, so values are compared through descriptions and sample bits, and pointers only
 * where sharing itself is the question.
 */
#include <gtest/gtest.h>

#include "ProjectTestSupport.h"
#include "document/BTProjectJson.h"

namespace {

BTProject roundTrip(BTProject const& project)
{
    return BTProjectFile::decode(BTProjectFile::encode(project));
}

std::shared_ptr<BTSoundBlock> soundIn(BlockList const& blocks, std::size_t index)
{
    // An index past the end throws, while a block of another kind gives null, which callers have
    // to expect.
    return std::dynamic_pointer_cast<BTSoundBlock>(blocks.at(index));
}

// The material sound inside the loop on the wave form canvas.
std::shared_ptr<BTSoundBlock> materialOf(BTProject const& project)
{
    // In everyKindProject() index 1 is the loop, and its own blocks are the fade at 0 and the
    // material sound at 1. Reordering that project breaks these indexes.
    auto const deep = std::dynamic_pointer_cast<BTLoopBlock>(project.waveFormBlocks.at(1));
    return soundIn(deep->blocks(), 1);
}

TEST(BTProjectFileRoundTrip, EveryKindNestedComesBackValueForValue)
{
    auto const project = everyKindProject();
    auto const read = roundTrip(project);
    EXPECT_EQ(BTProjectJson::describe(read), BTProjectJson::describe(project));
}

TEST(BTProjectFileRoundTrip, SoundsAreRenderedAgainToTheSameSamples)
{
    auto const project = everyKindProject();
    auto const read = roundTrip(project);
    struct Pair {
        char const* name;
        std::shared_ptr<BTSoundBlock> written, read;
    };
    for (auto const& [name, written, again] : {
             Pair {"result", project.resultBlock, read.resultBlock},
             Pair {"kept copy", soundIn(project.toolboxBlocks, 0), soundIn(read.toolboxBlocks, 0)},
             Pair {"kept", soundIn(project.toolboxBlocks, 1), soundIn(read.toolboxBlocks, 1)},
             Pair {"material", materialOf(project), materialOf(read)},
         }) {
        // Stops the test before a missing sound or clip is dereferenced below.
        ASSERT_TRUE(again && again->audioClip()) << name;
        EXPECT_EQ(again->audioClip()->samplingRate(), written->audioClip()->samplingRate()) << name;
        // Comparing bits is stricter than comparing doubles: 0.0 and -0.0 would count as equal,
        // and a NaN would differ from itself.
        EXPECT_EQ(sampleBits(*again->audioClip()), sampleBits(*written->audioClip())) << name;
    }
}

TEST(BTProjectFileRoundTrip, RecipesSharedBeforeAreSharedAfterwards)
{
    auto const read = roundTrip(everyKindProject());
    auto const kept = soundIn(read.toolboxBlocks, 0);
    EXPECT_EQ(kept->waveFormBlocks(), read.resultBlock->waveFormBlocks());
    EXPECT_EQ(kept->amplitudeBlocks(), read.resultBlock->amplitudeBlocks());
    EXPECT_EQ(kept->frequencyBlocks(), read.resultBlock->frequencyBlocks());
    EXPECT_NE(kept->audioClip(), read.resultBlock->audioClip()) << "each sound plays a clip of its own";
    // This sound was made from a sine of its own, so decoding must not merge its recipe with the
    // result's.
    EXPECT_NE(soundIn(read.toolboxBlocks, 1)->waveFormBlocks(), read.resultBlock->waveFormBlocks());
}

TEST(BTProjectFileRoundTrip, FlippedCurveKeepsItsFlagAndItsValues)
{
    BTProject project;
    auto flipped = line(0.25, 1.0);
    flipped->setFlipped(true);
    project.waveFormBlocks = {flipped};
    auto const read = std::dynamic_pointer_cast<BTLineBlock>(roundTrip(project).waveFormBlocks.at(0));
    EXPECT_TRUE(read->flipped());
    // The line was made as 0.25 to 1.0 and reads 1.0 to 0.25 once flipped. A decoder that flipped
    // it a second time would bring back 0.25 on the left.
    EXPECT_EQ(read->leftValue(), 1.0);
    EXPECT_EQ(read->rightValue(), 0.25);
}

TEST(BTProjectFileRoundTrip, EmptyProjectStaysEmpty)
{
    BTProject project;
    project.duration = 4.0;
    project.frequency = 2.5;
    auto const read = roundTrip(project);
    EXPECT_EQ(read.resultBlock, nullptr);
    EXPECT_TRUE(read.waveFormBlocks.empty() && read.toolboxBlocks.empty());
    EXPECT_EQ(read.duration, 4.0);
    EXPECT_EQ(read.frequency, 2.5);
}

// The settings are kept however long a sound they would ask for.
TEST(BTProjectFileRoundTrip, SettingsAreKeptAsWritten)
{
    BTProject project;
    // At 44100 samples a second this would be 4.41e13 samples, more than a 32-bit sample count
    // holds. The project has no sound, so there is nothing to render.
    project.duration = 1e9;
    project.frequency = -40;
    auto const read = roundTrip(project);
    EXPECT_EQ(read.duration, 1e9);
    EXPECT_EQ(read.frequency, -40);
}

TEST(BTProjectFileRoundTrip, ProgressRunsUpToTheWholeAsSoundsRender)
{
    std::vector<double> told;
    BTProjectFile::decode(
        BTProjectFile::encode(everyKindProject()), [&](double fraction) { told.push_back(fraction); });
    // The result, its copy in the toolbox, the other kept sound, the material on the canvas and its copy in the
    // result's recipe.
    ASSERT_EQ(told.size(), 5u) << "one report per sound";
    // Equal neighbours pass too; only a fraction that falls back fails.
    EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
    EXPECT_EQ(told.back(), 1.0);
}

} // namespace
