/*
 * Feeds damaged or impossible project files to the reader and checks that each is refused with a
 * message naming the right cause. Most cases pass through expectRefusals(), which builds the file,
 * takes the message of the refusal and looks for a telling part of it. Files that an archiver can
 * write are put together from stored() objects and the helpers around it. Reference errors, cycles
 * and deep nesting are written as XML text instead, where object numbers can be chosen freely. One
 * test also counts progress reports, to show that the checks come before any rendering.
 */
#include <gtest/gtest.h>

#include <limits>

#include "ArchiveTestPlist.h"
#include "ProjectTestSupport.h"
#include "document/BTSoundLimits.h"

using platform::KeyedArchiver;

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

// Without keys, the object has nothing but its class name, so the reader falls back on what it
// makes of missing values.
std::shared_ptr<StoredObject> stored(
    std::string className, StoredObject::Keys keys = [](KeyedArchiver&) {})
{
    return StoredObject::make(std::move(className), std::move(keys));
}

std::vector<std::byte> blockFile(std::string className, StoredObject::Keys keys)
{
    return waveFormFile({stored(std::move(className), std::move(keys))});
}

// A sound block of the given samples with an empty recipe.
std::shared_ptr<StoredObject> storedSound(int64_t sampleCount, double samplingRate = 44100)
{
    // The count is written in 64 bits so that a test can ask for 0xffffffff samples, which would
    // turn negative in a signed 32-bit number.
    return stored("BTSoundBlock", [=](KeyedArchiver& archiver) {
        archiver.encodeDouble("samplingRate", samplingRate);
        archiver.encodeInt64("sampleCount", sampleCount);
    });
}

std::vector<std::byte> bytesOf(std::string const& text)
{
    auto const* first = reinterpret_cast<std::byte const*>(text.data());
    return {first, first + text.size()};
}

using namespace xmlarchive;

std::string list(std::string const& items)
{
    // The 2 is the number of the list's class record, so the NSArray record has to be the second
    // object in any archive that uses this.
    return object(2, "<key>NS.objects</key><array>" + items + "</array>");
}

// The class records of the loop block and the list at 1 and 2, the canvas's list at 3, and then each loop block
// followed by its list of blocks, which holds the next loop block.
std::string nestedLoops(int depth)
{
    // With a depth of 2, loop 4 has list 5, which holds loop 6, whose list 7 is empty. Each level
    // adds two objects, hence 4 + 2 * i, and a change to the three objects ahead of the loops
    // would shift these numbers.
    std::string objects = classRecord("BTLoopBlock") + classRecord("NSArray") + list(uid(4));
    for (int i = 0; i < depth; ++i) {
        int const loop = 4 + 2 * i;
        objects += object(1, "<key>blocks</key>" + uid(loop + 1));
        objects += list(i + 1 < depth ? uid(loop + 2) : "");
    }
    return objects;
}

// The default reference, 3, is where both nestedLoops() and the loop that holds itself put the
// canvas's list.
std::vector<std::byte> xmlProject(std::string const& objects, std::string const& waveFormList = uid(3))
{
    return bytesOf(archive(objects, "<key>waveFormBlocks</key>" + waveFormList));
}

struct Case {
    char const* name;
    // A function rather than the bytes, so each file is built when its case runs.
    std::function<std::vector<std::byte>()> file;
    char const* message; // a part of the message
};

void expectRefusals(std::vector<Case> const& cases)
{
    for (auto const& c : cases) {
        // The part of the message matters as much as the refusal: a file turned down for another
        // reason than the one under test fails the case.
        std::string const message = refusal(c.file());
        EXPECT_NE(message.find(c.message), std::string::npos) << c.name << ": " << message;
    }
}

TEST(BTProjectFileDamage, StructureAndKinds)
{
    expectRefusals({
        {"empty", [] { return std::vector<std::byte>(); }, "empty"},
        {"truncated",
            [] {
                // Starts from a valid project of many blocks and drops the second half of its
                // bytes, so the beginning still looks like an archive.
                auto bytes = BTProjectFile::encode(everyKindProject());
                bytes.resize(bytes.size() / 2);
                return bytes;
            },
            "damaged"},
        {"text", [] { return bytesOf("not a project at all"); }, "property list"},
        {"unknown class", [] { return waveFormFile({stored("BTMysteryBlock")}); }, "unknown class"},
        {"duration as text",
            [] { return archiveWith([](KeyedArchiver& archiver) { archiver.encodeString("duration", "4"); }); },
            "where a number belongs"},
        {"canvas list as text",
            [] { return archiveWith([](KeyedArchiver& archiver) { archiver.encodeString("waveFormBlocks", "x"); }); },
            "not a list"},
        {"a line as the result",
            [] {
                // The line is a valid block of a known class; it is refused only because the
                // result has to be a sound.
                return archiveWith([](KeyedArchiver& archiver) { archiver.encodeObject("resultBlock", line(0, 1)); });
            },
            "holds a BTLineBlock where another kind"},
        {"a colour in a list",
            [] {
                // A colour can be archived like any object, so the list itself is sound and the
                // refusal has to come from the class of its item.
                return archiveWith([](KeyedArchiver& archiver) {
                    archiver.encodeList("waveFormBlocks", std::vector {platform::Color::blackColor()});
                });
            },
            "unknown class \"NSColor\""},
        {"a number in a list",
            [] {
                return archiveWith(
                    [](KeyedArchiver& archiver) { archiver.encodeList("amplitudeBlocks", std::vector {1.0}); });
            },
            "not an archived object"},
        {"reference beyond the objects", [] { return xmlProject("", uid(9)); }, "does not hold"},
        {"loop holding itself",
            [] {
                // Objects 1 and 2 are the class records and 3 is the canvas's list, holding loop
                // 4. The loop's blocks are list 5, which holds loop 4 again, so a reader that
                // merely followed the references would not come to an end.
                return xmlProject(classRecord("BTLoopBlock") + classRecord("NSArray") + list(uid(4))
                    + object(1, "<key>blocks</key>" + uid(5)) + list(uid(4)));
            },
            "contains itself"},
        {"nested 300 deep", [] { return xmlProject(nestedLoops(300)); }, "nested"},
    });
}

TEST(BTProjectFileDamage, NumbersThatAreNotFiniteOrOutOfRange)
{
    // The inner functions copy the class name, key and value, because they run long after
    // blockWith() has returned. Values are written as doubles even for keys that hold a float
    // elsewhere, such as the width.
    auto const blockWith = [](char const* className, char const* key, double value) {
        return
            [=] { return blockFile(className, [=](KeyedArchiver& archiver) { archiver.encodeDouble(key, value); }); };
    };
    // Being finite is not enough for some keys: the widths 1e9 and -5 and the sampling rates 0 and
    // 1e300 are ordinary numbers and are refused for their range, with messages of their own.
    expectRefusals({
        {"width NaN", blockWith("BTLineBlock", "width", nan), "not a finite number"},
        {"min width infinite", blockWith("BTSineBlock", "minWidth", infinity), "not a finite number"},
        {"width beyond any block", blockWith("BTLineBlock", "width", 1e9), "wide"},
        {"negative width", blockWith("BTLineBlock", "width", -5), "wide"},
        {"curve value infinite", blockWith("BTSineBlock", "leftValue", -infinity), "not a finite number"},
        {"fade level NaN", blockWith("BTFadeBlock", "rightValue", nan), "not a finite number"},
        {"randomness NaN",
            [] {
                // Valid nodes come along so that the missing-nodes refusal cannot stand in for the
                // one about the randomness.
                return blockFile("BTRandomBlock", [](KeyedArchiver& archiver) {
                    archiver.encodeList("nodes", std::vector {0.5, -0.5});
                    archiver.encodeFloat("randomness", std::numeric_limits<float>::quiet_NaN());
                });
            },
            "not a finite number"},
        {"node NaN",
            [] {
                return blockFile("BTRandomBlock", [](KeyedArchiver& archiver) {
                    archiver.encodeList("nodes", std::vector {0.5, nan});
                });
            },
            "holds a number that is not finite"},
        {"middle frequency infinite", blockWith("BTSoundBlock", "middleFrequency", infinity), "not a finite number"},
        {"sampling rate 0", [] { return waveFormFile({storedSound(10, 0)}); }, "sampling rate"},
        {"sampling rate beyond playing", [] { return waveFormFile({storedSound(10, 1e300)}); }, "sampling rate"},
        {"duration NaN",
            [] { return archiveWith([](KeyedArchiver& archiver) { archiver.encodeDouble("duration", nan); }); },
            "not a finite number"},
        {"frequency infinite",
            [] { return archiveWith([](KeyedArchiver& archiver) { archiver.encodeDouble("frequency", infinity); }); },
            "not a finite number"},
        {"stored clip at no rate",
            [] {
                // The NaN sits in the clip inside the sound, so the check has to reach the rate of
                // the stored samples, not just the sound's own keys.
                auto clip = stored(
                    "BTAudioClip", [](KeyedArchiver& archiver) { archiver.encodeDouble("samplingRate", nan); });
                return blockFile(
                    "BTSoundBlock", [=](KeyedArchiver& archiver) { archiver.encodeObject("audioClip", clip); });
            },
            "not a finite number"},
    });
}

TEST(BTProjectFileDamage, CountsBeyondWhatTheProgramHolds)
{
    expectRefusals({
        {"sound longer than the longest", [] { return waveFormFile({storedSound(0xffffffff)}); }, "longest sound"},
        {"sounds together beyond the project's bound",
            [] {
                // Each sound has exactly the greatest length allowed for one, so none is refused
                // alone; only the sum of the four goes beyond the project's bound.
                Objects sounds;
                for (int i = 0; i < 4; ++i)
                    sounds.push_back(storedSound(btsoundlimits::maxSoundSamples));
                return waveFormFile(sounds);
            },
            "together"},
        {"more blocks than a project holds",
            [] {
                // 20001 is one block more than the limit named in the message.
                Objects blocks;
                for (int i = 0; i < 20'001; ++i)
                    blocks.push_back(stored("BTLineBlock"));
                return waveFormFile(blocks);
            },
            "more than 20000 blocks"},
        {"loop count beyond 32 bits",
            [] {
                // 5000000000 is above 4294967295, the largest unsigned 32-bit number, and cutting
                // it down to 32 bits would quietly give another count.
                return blockFile(
                    "BTLoopBlock", [](KeyedArchiver& archiver) { archiver.encodeInt64("loopCount", 5'000'000'000); });
            },
            "32-bit"},
    });
}

// The first of the refusals is the one whose sounds would have taken the longest to render; nothing is rendered
// before the whole file has been checked.
TEST(BTProjectFileDamage, NothingIsRenderedBeforeTheCountsAreChecked)
{
    Objects sounds;
    for (int i = 0; i < 4; ++i)
        sounds.push_back(storedSound(btsoundlimits::maxSoundSamples));
    // The callback counts progress reports. It must still be at 0 after the throw, since a report
    // would mean that work on the sounds had begun before their total was checked.
    int reports = 0;
    EXPECT_THROW(BTProjectFile::decode(waveFormFile(sounds), [&](double) { ++reports; }), platform::ArchiveError);
    EXPECT_EQ(reports, 0);
}

TEST(BTProjectFileDamage, BlocksAndListsInTwoPlaces)
{
    expectRefusals({
        {"one block on two canvases",
            [] {
                // Both lists get the same pointer, so the archive holds one object with two
                // references to it. Two separate line blocks would be a valid project.
                auto block = stored("BTLineBlock");
                return archiveWith([&](KeyedArchiver& archiver) {
                    archiver.encodeList("waveFormBlocks", Objects {block});
                    archiver.encodeList("amplitudeBlocks", Objects {block});
                });
            },
            "one block in two places"},
        {"one block twice in a list",
            [] {
                auto block = stored("BTSineBlock");
                return waveFormFile({block, block});
            },
            "one block in two places"},
        {"a block of a recipe on a canvas",
            [] {
                // The two places are on different levels here: the block is first met inside the
                // sound's recipe and then again beside the sound on the canvas. The search for
                // repeats therefore has to span recipes and canvases together.
                auto block = stored("BTLineBlock");
                auto sound = stored("BTSoundBlock", [=](KeyedArchiver& archiver) {
                    archiver.encodeList("waveFormBlocks", Objects {block});
                    archiver.encodeDouble("samplingRate", 44100);
                });
                return waveFormFile({sound, block});
            },
            "one block in two places"},
        {"one list for a canvas and the toolbox",
            [] {
                // Here the list itself is shared, not only its block, and the message has to name
                // the list. Passing a shared pointer to encodeList() is what keeps it a single
                // object in the archive.
                auto list = std::make_shared<Objects const>(Objects {stored("BTLineBlock")});
                return archiveWith([&](KeyedArchiver& archiver) {
                    archiver.encodeList("waveFormBlocks", list);
                    archiver.encodeList("toolboxBlocks", list);
                });
            },
            "one list of blocks in two places"},
        {"the result sound kept in the toolbox too",
            [] {
                // The result is stored under a key of its own and not in a list, but it counts as
                // a place like any other.
                auto sound = storedSound(10);
                return archiveWith([&](KeyedArchiver& archiver) {
                    archiver.encodeObject("resultBlock", sound);
                    archiver.encodeList("toolboxBlocks", Objects {sound});
                });
            },
            "one block in two places"},
    });
}

TEST(BTProjectFileDamage, ValuesTheBlocksRefuse)
{
    // Returns a builder for a file with one block whose position is the given number, stored
    // unchecked, so the refusal comes from reading and not from writing.
    auto const withPosition = [](char const* className, int32_t position) {
        return [=] {
            return blockFile(className, [=](KeyedArchiver& archiver) { archiver.encodeInt32("position", position); });
        };
    };
    // The message has to repeat the bad number, 9 or -1. The random block shows that not every
    // missing key has a default: a loop without its count becomes 2, but a random block needs its
    // nodes.
    expectRefusals({
        {"a line in both halves", withPosition("BTLineBlock", BTBlock::bothHalves),
            "couldn't set the position to both"},
        {"a position no block takes", withPosition("BTRandomBlock", 9), "position 9"},
        {"a negative position", withPosition("BTSoundBlock", -1), "position -1"},
        {"a random block without nodes", [] { return waveFormFile({stored("BTRandomBlock")}); }, "no nodes"},
    });
}

} // namespace
