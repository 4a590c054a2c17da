/*
 * Writes graphs of test nodes, reads them back with a separate KeyedUnarchiver and compares the
 * two. Graphs go through archivedData, which stores its argument under the key "root", and
 * readBack, which decodes that key. Tests of top-level keys drive the archiver directly and end
 * with finishEncoding to get the bytes. The last test starts from XML text instead, so there the
 * reader works without our writer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ArchiveTestNode.h"
#include "ArchiveTestPlist.h"
#include "platform/archive/ArchiveError.h"

using namespace platform;

namespace {

std::vector<std::byte> bytesOf(std::string const& text)
{
    auto const* first = reinterpret_cast<std::byte const*>(text.data());
    return {first, first + text.size()};
}

// Each call has an unarchiver of its own, so no object or class mapping carries over from an
// earlier read. The classes must be registered first, or decoding a node throws as for an unknown
// name.
template <class T> std::shared_ptr<T> readBack(std::vector<std::byte> const& archive)
{
    KeyedUnarchiver unarchiver(archive);
    ArchiveTestNode::registerClasses(unarchiver);
    return unarchiver.decodeObject<T>("root");
}

// Equality that takes NaN as equal to NaN, so that a stored NaN can be seen to come back.
bool sameNumber(double a, double b)
{
    // The sign bits are compared because == takes -0.0 and 0.0 as equal; this way a lost minus
    // sign is caught.
    return (std::isnan(a) && std::isnan(b)) || (a == b && std::signbit(a) == std::signbit(b));
}

} // namespace

TEST(KeyedArchive, EveryKindOfValueComesBackExactly)
{
    double const inf = std::numeric_limits<double>::infinity();
    struct Case {
        char const* name;
        double number;
        float ratio;
        bool flag;
        std::int32_t small;
        std::int64_t large;
        std::string text;
        std::vector<std::uint8_t> bytes;
        Color color;
    };
    // The ratios are all finite, since ArchiveTestNode::decode reads them with decodeFiniteFloat;
    // NaN and infinity are tried in number, which goes through decodeDouble. Empty text and empty
    // bytes must come back as empty values, not as null pointers.
    Case const cases[] = {
        {"plain", 0.1, 0.5f, true, 1, 2, "block", {1, 2, 3}, Color::colorWithCalibratedRed(0.25, 0.5, 1, 1)},
        {"extremes", std::numeric_limits<double>::max(), std::numeric_limits<float>::max(), false,
            std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int64_t>::min(), "", {},
            Color::colorWithDeviceRed(1.0 / 3.0, 2.0 / 3.0, 0.1, 0.3)},
        {"other extremes", -std::numeric_limits<double>::denorm_min(), -0.0f, true,
            std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int64_t>::max(), "Grüße ♪ ∞",
            {0, 0xff, 0, 0x80}, Color::colorWithCalibratedWhite(2.0 / 3.0, 1)},
        {"negative zero", -0.0, 1e-30f, false, -1, -1, "a b", {0}, Color::colorWithDeviceWhite(0, 0)},
        {"not a number", std::nan(""), 3.25f, false, 0, 0, "x", {7}, Color::colorWithDeviceWhite(0.2, 0.7)},
        {"infinity", -inf, 0, true, 0, std::int64_t(1) << 40, "y", {}, Color::clearColor()},
    };
    for (auto const& c : cases) {
        auto node = ArchiveTestNode::make();
        node->number = c.number;
        node->ratio = c.ratio;
        node->flag = c.flag;
        node->small = c.small;
        node->large = c.large;
        node->name = std::make_shared<std::string const>(c.text);
        auto const* first = reinterpret_cast<std::byte const*>(c.bytes.data());
        node->bytes = std::make_shared<std::vector<std::byte> const>(first, first + c.bytes.size());
        node->color = c.color;

        auto const back = readBack<ArchiveTestNode>(KeyedArchiver::archivedData(node));
        ASSERT_TRUE(back) << c.name;
        EXPECT_TRUE(sameNumber(back->number, c.number)) << c.name << ": " << back->number;
        // Both floats widen to double without loss, so this is as strict as comparing floats.
        EXPECT_TRUE(sameNumber(back->ratio, c.ratio)) << c.name << ": " << back->ratio;
        EXPECT_EQ(back->flag, c.flag) << c.name;
        EXPECT_EQ(back->small, c.small) << c.name;
        EXPECT_EQ(back->large, c.large) << c.name;
        ASSERT_TRUE(back->name && back->bytes) << c.name;
        EXPECT_EQ(*back->name, c.text) << c.name;
        EXPECT_EQ(*back->bytes, *node->bytes) << c.name;
        EXPECT_EQ(back->color, c.color) << c.name;
    }
}

TEST(KeyedArchive, NestedGraphComesBackWithItsSharing)
{
    auto const leaf = [](double number) {
        auto node = ArchiveTestNode::make();
        node->number = number;
        return node;
    };
    auto const a = leaf(1), b = leaf(2);
    // Root will list first and second; both hold this same list, first's child is its first leaf,
    // and second's child is first. So a list, a leaf and a group can each be reached by two paths.
    auto const shared = std::make_shared<ArchiveTestGroup::Children const>(ArchiveTestGroup::Children {a, b});
    auto const first = ArchiveTestGroup::make(), second = ArchiveTestGroup::make(), root = ArchiveTestGroup::make();
    first->children = shared;
    first->child = a;
    first->values = {0.5, -2, 1e300};
    second->children = shared;
    second->child = first;
    second->colors = {Color::blackColor(), Color::colorWithCalibratedRed(1, 0, 0, 1)};
    root->children = std::make_shared<ArchiveTestGroup::Children const>(ArchiveTestGroup::Children {first, second});

    auto const back = readBack<ArchiveTestGroup>(KeyedArchiver::archivedData(root));
    ASSERT_TRUE(back && back->children && back->children->size() == 2);
    // The list's element type is ArchiveTestNode, so the cast also checks that the reader made
    // groups from the stored class name.
    auto const firstBack = std::dynamic_pointer_cast<ArchiveTestGroup>(back->children->at(0));
    auto const secondBack = std::dynamic_pointer_cast<ArchiveTestGroup>(back->children->at(1));
    ASSERT_TRUE(firstBack && secondBack);
    ASSERT_TRUE(firstBack->children && firstBack->children->size() == 2);
    EXPECT_EQ(firstBack->children, secondBack->children) << "a list shared before writing is shared after reading";
    EXPECT_EQ(firstBack->child, firstBack->children->at(0)) << "an object referred to twice is read once";
    EXPECT_EQ(secondBack->child, firstBack) << "an object in a list and under a key is the same object";
    EXPECT_EQ(firstBack->children->at(0)->number, 1);
    EXPECT_EQ(firstBack->children->at(1)->number, 2);
    EXPECT_EQ(firstBack->values, first->values);
    EXPECT_EQ(secondBack->colors, second->colors);
    EXPECT_EQ(back->child, nullptr) << "a missing object is written as none and read as none";
}

TEST(KeyedArchive, MissingKeysReadAsNoneZeroOrFalse)
{
    KeyedArchiver archiver;
    // A null object still takes up its key. Of the calls below only containsValue tells this from
    // an absent key, as decodeObject gives null for both.
    archiver.encodeObject("nothing", nullptr);
    auto const archive = archiver.finishEncoding();

    KeyedUnarchiver unarchiver(archive);
    EXPECT_TRUE(unarchiver.containsValue("nothing")) << "none is written as a reference to $null";
    EXPECT_EQ(unarchiver.decodeObject("nothing"), nullptr);
    EXPECT_FALSE(unarchiver.containsValue("absent"));
    EXPECT_EQ(unarchiver.decodeObject("absent"), nullptr);
    EXPECT_EQ(unarchiver.decodeList<double>("absent"), nullptr);
    EXPECT_EQ(unarchiver.decodeFiniteDoubles("absent"), nullptr);
    EXPECT_EQ(unarchiver.decodeString("absent"), nullptr);
    EXPECT_EQ(unarchiver.decodeData("absent"), nullptr);
    EXPECT_EQ(unarchiver.decodeColor("absent"), std::nullopt);
    EXPECT_EQ(unarchiver.decodeDouble("absent"), 0);
    EXPECT_EQ(unarchiver.decodeFiniteDouble("absent"), 0);
    EXPECT_EQ(unarchiver.decodeFloat("absent"), 0);
    EXPECT_EQ(unarchiver.decodeBool("absent"), false);
    EXPECT_EQ(unarchiver.decodeInt32("absent"), 0);
    EXPECT_EQ(unarchiver.decodeInt64("absent"), 0);
}

TEST(KeyedArchive, TopLevelKeysAreTheProgramsOwnEvenWhenTheyLookLikeTheFormats)
{
    KeyedArchiver archiver;
    archiver.encodeDouble("duration", 4);
    // In the format $class marks the class of an object record and $objects names the object
    // table. The program's keys live in a dictionary of their own under $top, so there these names
    // must act like any other.
    archiver.encodeDouble("$class", 5);
    archiver.encodeInt32("$objects", 6);
    auto const archive = archiver.finishEncoding();

    KeyedUnarchiver unarchiver(archive);
    EXPECT_EQ(unarchiver.decodeDouble("duration"), 4);
    EXPECT_EQ(unarchiver.decodeDouble("$class"), 5);
    EXPECT_EQ(unarchiver.decodeInt32("$objects"), 6);
}

TEST(KeyedArchive, ObjectsOfARenamedClassReadAsTheClassItsNameMapsTo)
{
    // Only the class chain differs; encode is inherited, so the stored keys are the ones that
    // TestNode's decode looks for.
    struct OldNode : ArchiveTestNode {
        std::vector<std::string> archiveClassChain() const override { return {"OldTestNode", "NSObject"}; }
    };
    auto old = std::make_shared<OldNode>();
    old->number = 7;
    auto const archive = KeyedArchiver::archivedData(old);

    KeyedUnarchiver unarchiver(archive);
    ArchiveTestNode::registerClasses(unarchiver);
    // Maps the name found in the archive to a registered one, so TestNode's factory makes the
    // object. The mapping belongs to this unarchiver; the second one below does not have it.
    unarchiver.setClass("OldTestNode", "TestNode");
    auto const back = unarchiver.decodeObject<ArchiveTestNode>("root");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->number, 7);

    KeyedUnarchiver unmapped(archive);
    ArchiveTestNode::registerClasses(unmapped);
    EXPECT_THROW(unmapped.decodeObject("root"), ArchiveError) << "without the mapping the old name is unknown";
}

TEST(KeyedArchive, WriterRefusesWhatNoReaderWouldRead)
{
    auto const loop = ArchiveTestGroup::make();
    // The group now owns itself. The reset below breaks that cycle, without which it would never
    // be freed.
    loop->child = loop;
    EXPECT_THROW(KeyedArchiver::archivedData(loop), ArchiveError) << "an object that contains itself";
    loop->child.reset();

    // Each group is one level and its lists are one more; the reader allows as many as the writer.
    auto const chain = [](int length) {
        // Builds from the innermost group outwards and returns the outermost. One group exists
        // before the loop, which therefore starts at 1: chain(3) wraps twice and gives three
        // nested groups.
        auto top = ArchiveTestGroup::make();
        for (int i = 1; i < length; ++i) {
            auto outer = ArchiveTestGroup::make();
            outer->child = top;
            top = outer;
        }
        return top;
    };
    // The innermost group writes its values and colors lists even when empty, and they take the
    // one level left over. With a limit of 10, nine groups would reach level 10 and pass, while
    // ten would reach 11 and be refused.
    auto const deepest = KeyedArchiver::archivedData(chain(ArchiveLimits {}.maxObjectDepth - 1));
    EXPECT_TRUE(readBack<ArchiveTestGroup>(deepest)) << "the deepest graph the writer allows reads back";
    EXPECT_THROW(KeyedArchiver::archivedData(chain(ArchiveLimits {}.maxObjectDepth)), ArchiveError);
}

TEST(KeyedArchive, ReadsXmlPropertyLists)
{
    using namespace xmlarchive;
    // Positions in $objects, counted from $null at 0: 1 is the root group, 2 its class, 3 the
    // children list, 4 the leaf, 5 the list's class and 6 the leaf's class. Each uid is such a
    // position, so an object inserted in the middle shifts the numbers after it.
    std::string const objects = object(2,
                                    "<key>number</key><real>2.5</real><key>flag</key><true/>"
                                    "<key>small</key><integer>-3</integer><key>children</key>"
                                        + uid(3) + "<key>child</key>" + uid(4))
        + classRecord("TestGroup") + object(5, "<key>NS.objects</key><array>" + uid(4) + uid(4) + "</array>")
        + object(6, "<key>number</key><integer>9</integer>") + classRecord("NSMutableArray") + classRecord("TestNode");
    auto const back = readBack<ArchiveTestGroup>(bytesOf(archive(objects, "<key>root</key>" + uid(1))));
    ASSERT_TRUE(back && back->children && back->children->size() == 2);
    EXPECT_EQ(back->number, 2.5);
    EXPECT_TRUE(back->flag);
    EXPECT_EQ(back->small, -3);
    // The leaf stores its number as an integer, which decodeDouble has to accept.
    EXPECT_EQ(back->child->number, 9);
    EXPECT_EQ(back->children->at(0), back->child);
    EXPECT_EQ(back->children->at(1), back->child);
}
