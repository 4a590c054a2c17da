/*
 * Feeds damaged or oversized keyed archives to the unarchiver and checks that each is refused with
 * an ArchiveError that gives the right reason. Files are built by hand, as XML text or with a
 * binary property list builder, and go as bytes through refusal(), which turns the outcome into a
 * string. Most tests are tables of Case run by expectRefusals(); the last two build one archive
 * and call refusal() themselves. The default limits apply unless a case sets its own.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ArchiveTestNode.h"
#include "ArchiveTestPlist.h"
#include "platform/archive/ArchiveError.h"

using namespace platform;

namespace {

std::vector<std::byte> bytesOf(std::string const& text)
{
    // Any object may be viewed as std::byte, so the cast is allowed; the bytes are then copied
    // into the vector and do not depend on the text afterwards. An empty text gives an empty
    // vector.
    auto const* first = reinterpret_cast<std::byte const*>(text.data());
    return {first, first + text.size()};
}

// Reads a file as a program would: the object under "root", which must be a group.
void readArchive(std::vector<std::byte> const& bytes, ArchiveLimits const& limits = {})
{
    KeyedUnarchiver unarchiver(bytes, limits);
    // The classes must be known before the root is decoded, since the archive names them only by
    // strings such as "TestGroup".
    ArchiveTestNode::registerClasses(unarchiver);
    // The decoded object is dropped: what counts here is whether decoding throws.
    unarchiver.decodeObject<ArchiveTestGroup>("root");
}

// The message of the ArchiveError that reading throws, or "(read)" when it reads.
std::string refusal(std::vector<std::byte> const& bytes, ArchiveLimits const& limits = {})
{
    // Only ArchiveError is caught. Any other exception goes on to the test framework and fails the
    // test, so a parser's or the standard library's own error cannot pass for a proper refusal.
    try {
        readArchive(bytes, limits);
    } catch (ArchiveError const& error) {
        return error.what();
    }
    // In parentheses so that it does not look like a message. A case may expect it too, as the
    // base case does to show that the hand-made archive is sound before its variants are damaged.
    return "(read)";
}

struct Case {
    char const* name;
    // A function rather than the bytes, so that a large file is built only when its case runs and
    // is freed before the next one.
    std::function<std::vector<std::byte>()> file;
    char const* message; // a part of the message
    // Left out, the defaults apply. The messages expected below show them: 1000000 values,
    // 67108864 bytes of strings and data, 32 levels of nested values and 256 levels of nested
    // objects.
    ArchiveLimits limits = {};
};

void expectRefusals(std::vector<Case> const& cases)
{
    for (auto const& c : cases) {
        std::string const message = refusal(c.file(), c.limits);
        // Looks for the expected text anywhere in the message, so a case can leave out what
        // surrounds it. The whole message is printed on failure, which tells a wrong reason from a
        // file that was read.
        EXPECT_NE(message.find(c.message), std::string::npos) << c.name << ": " << message;
    }
}

using namespace xmlarchive;

// An archive whose root (object 1) is a group with the members given, its class record at 2, and further objects
// from 3 on.
std::vector<std::byte> groupArchive(std::string const& members, std::string const& more = "")
{
    // The number given to object() is the place of its class record, not its own. Object 1 names
    // record 2, so the first object in more is number 3; being usually written object(4, ...), it
    // expects its own class record right after it.
    return bytesOf(archive(object(2, members) + classRecord("TestGroup") + more, "<key>root</key>" + uid(1)));
}

// Repeats the opening text depth times, then the inner text, then the closing text as often, so
// the result is balanced and only its depth is out of the ordinary.
std::string nested(char const* open, char const* close, int depth, char const* inner)
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += open;
    text += inner;
    for (int i = 0; i < depth; ++i)
        text += close;
    return text;
}

} // namespace

// Starts from a sound group and spoils one thing at a time, so each message can name the key, the
// object's number and its class. The values sit just past a boundary where there is one:
// 2147483648 is one more than a 32-bit integer can hold, and 1e300 fits a double but not a float.
// Cycles are tried directly (1 to 1), through another object (1 to 3 to 1) and through a list.
TEST(KeyedArchiveDamage, ArchivesWithBadReferencesKindsOrValuesAreRefusedWithTheirReason)
{
    // Put after an object(4, ...) it becomes object 4, the class of the list in object 3. Whatever
    // is added after it is object 5, which is how the lists with a wrong item refer to uid(5).
    std::string const list = classRecord("NSArray");
    // Used in the same way as the list's record: it stands at 4 and makes object 3 a colour, so
    // that the colour's own keys are what is wrong.
    std::string const color = classRecord("NSColor");
    // clang-format off
    expectRefusals({
        {"the base case", [&] { return groupArchive("<key>ratio</key><real>0.5</real>"); }, "(read)"},
        {"a reference beyond the table", [&] { return bytesOf(archive("", "<key>root</key>" + uid(9))); },
            "'root' refers to object 9, which the archive does not hold"},
        {"a number where a reference belongs", [&] { return bytesOf(archive("", "<key>root</key><integer>1</integer>")); },
            "'root' holds a number where an object reference belongs"},
        {"a string where a number belongs", [&] { return groupArchive("<key>number</key><string>12</string>"); },
            "'number' of object 1 (TestGroup) holds a string where a number belongs"},
        {"a list where a boolean belongs", [&] { return groupArchive("<key>flag</key><array/>"); },
            "'flag' of object 1 (TestGroup) holds a list where a boolean belongs"},
        {"data where an integer belongs", [&] { return groupArchive("<key>large</key><data>AA==</data>"); },
            "'large' of object 1 (TestGroup) holds data where an integer belongs"},
        {"a number where an object belongs", [&] { return groupArchive("<key>child</key><real>1</real>"); },
            "'child' of object 1 (TestGroup) holds a number where an object reference belongs"},
        {"a class record where a list belongs", [&] { return groupArchive("<key>children</key>" + uid(2)); },
            "object 2 of the archive is not a list"},
        {"a list without its items", [&] { return groupArchive("<key>children</key>" + uid(3), object(4, "") + list); },
            "the list in object 3 has no items"},
        {"a list with a missing item", [&] { return groupArchive("<key>children</key>" + uid(3),
            object(4, "<key>NS.objects</key><array>" + uid(0) + "</array>") + list); },
            "an item of the list in object 3 is missing"},
        {"a list item beyond the table", [&] { return groupArchive("<key>children</key>" + uid(3),
            object(4, "<key>NS.objects</key><array>" + uid(70) + "</array>") + list); },
            "an item of the list in object 3 refers to object 70, which the archive does not hold"},
        {"a string in a list of numbers", [&] { return groupArchive("<key>values</key>" + uid(3),
            object(4, "<key>NS.objects</key><array>" + uid(5) + "</array>") + list + "<string>1</string>"); },
            "object 5 holds a string where a number belongs"},
        {"a number where a string belongs", [&] { return groupArchive("<key>name</key>" + uid(3), "<real>1</real>"); },
            "object 3 is not a string"},
        {"a string where data belongs", [&] { return groupArchive("<key>bytes</key>" + uid(3), "<string>1</string>"); },
            "object 3 is not data"},
        {"an object without a class", [&] { return bytesOf(archive("<dict/>", "<key>root</key>" + uid(1))); },
            "object 1 of the archive is not an archived object"},
        {"a class without a name", [&] { return bytesOf(archive(object(1, ""), "<key>root</key>" + uid(1))); },
            "the class of object 1 has no name"},
        {"an unknown class", [&] { return bytesOf(archive(object(2, "") + classRecord("Mystery"), "<key>root</key>" + uid(1))); },
            "the archive holds an object of the unknown class \"Mystery\""},
        {"an object of another kind", [&] { return bytesOf(archive(object(2, "") + classRecord("TestNode"), "<key>root</key>" + uid(1))); },
            "'root' holds a TestNode where another kind of object belongs"},
        {"an object that contains itself", [&] { return groupArchive("<key>child</key>" + uid(1)); },
            "object 1 of the archive contains itself"},
        {"objects that contain each other", [&] { return groupArchive("<key>child</key>" + uid(3),
            object(2, "<key>child</key>" + uid(1))); },
            "object 1 of the archive contains itself"},
        {"a list that contains its owner", [&] { return groupArchive("<key>children</key>" + uid(3),
            object(4, "<key>NS.objects</key><array>" + uid(1) + "</array>") + list); },
            "object 1 of the archive contains itself"},
        {"one object read as an object and as a list", [&] { return groupArchive(
            "<key>child</key>" + uid(3) + "<key>children</key>" + uid(3), object(4, "") + classRecord("TestNode")); },
            "object 3 of the archive is read as two different kinds of value"},
        {"a 32-bit integer out of range", [&] { return groupArchive("<key>small</key><integer>2147483648</integer>"); },
            "'small' of object 1 (TestGroup) is beyond the range of a 32-bit integer"},
        {"not a number where a finite one belongs", [&] { return groupArchive("<key>ratio</key><real>nan</real>"); },
            "'ratio' of object 1 (TestGroup) is not a finite number"},
        {"infinity where a finite one belongs", [&] { return groupArchive("<key>ratio</key><real>-inf</real>"); },
            "'ratio' of object 1 (TestGroup) is not a finite number"},
        {"a double too large for a float", [&] { return groupArchive("<key>ratio</key><real>1e300</real>"); },
            "'ratio' of object 1 (TestGroup) is not a finite number"},
        {"infinity in a list of finite numbers", [&] { return groupArchive("<key>values</key>" + uid(3),
            object(4, "<key>NS.objects</key><array>" + uid(5) + "</array>") + list + "<real>inf</real>"); },
            "'values' of object 1 (TestGroup) holds a number that is not finite"},
        {"a colour in an unknown space", [&] { return groupArchive("<key>color</key>" + uid(3),
            object(4, "<key>NSColorSpace</key><integer>6</integer>") + color); },
            "a colour is in a colour space that is not read (code 6)"},
        {"a colour without components", [&] { return groupArchive("<key>color</key>" + uid(3),
            object(4, "<key>NSColorSpace</key><integer>1</integer>") + color); },
            "the colour in object 3 has no components"},
        {"a colour whose components are words", [&] { return groupArchive("<key>color</key>" + uid(3),
            object(4, "<key>NSColorSpace</key><integer>3</integer><key>NSWhite</key><data>cmVk</data>") + color); },
            "a colour's components are not numbers"},
        {"a colour with too many components", [&] { return groupArchive("<key>color</key>" + uid(3),
            object(4, "<key>NSColorSpace</key><integer>1</integer><key>NSRGB</key><data>MSAxIDEgMSAx</data>") + color); },
            "a colour has 5 components where 3 or 4 belong"},
        {"a colour that is not a number", [&] { return groupArchive("<key>color</key>" + uid(3),
            object(4, "<key>NSColorSpace</key><integer>4</integer><key>NSWhite</key><data>bmFu</data>") + color); },
            "a colour's components are not finite numbers"},
        {"a number where a colour belongs", [&] { return groupArchive("<key>color</key>" + uid(3), "<real>1</real>"); },
            "object 3 of the archive is not a colour"},
    });
    // clang-format on
}

// Goes from files that are no property list at all, through property lists that are not keyed
// archives, to a valid archive read under limits too small for it. The valid archive is the common
// source, so each of its variants differs in one place.
TEST(KeyedArchiveDamage, FilesThatAreNoKeyedArchiveAreRefused)
{
    std::string const objects = object(2, "") + classRecord("TestGroup");
    std::string const top = "<key>root</key>" + uid(1);
    auto const replace = [](std::string text, std::string const& from, std::string const& to) {
        // Replaces the first occurrence only. The text searched for must be present: find() would
        // otherwise give npos and replace() would throw std::out_of_range, so a case cannot
        // quietly test an undamaged archive.
        return text.replace(text.find(from), from.size(), to);
    };
    // The smallest sound archive here: a group without members as object 1 and its class record as
    // object 2. Even this exceeds the limits of 10 values, 50 bytes of text and 100 bytes of file
    // set in the last cases.
    std::string const valid = archive(objects, top);
    // clang-format off
    expectRefusals({
        {"an empty file", [] { return std::vector<std::byte>(); }, "the file is empty"},
        {"text", [] { return bytesOf("Dear diary, today I made a sound."); }, "the file is not a readable property list"},
        {"a list", [] { return bytesOf("<plist><array/></plist>"); }, "the file is not a keyed archive"},
        {"another archiver", [&] { return bytesOf(replace(valid, "NSKeyedArchiver", "Archiver")); },
            "the file is not a keyed archive"},
        {"another version", [&] { return bytesOf(replace(valid, "100000", "200000")); },
            "the archive is of a version that cannot be read"},
        {"no $null first", [&] { return bytesOf(replace(valid, "$null", "null")); },
            "the archive's table of objects is damaged"},
        {"no object table", [&] { return bytesOf(replace(valid, "$objects", "objects")); },
            "the archive's table of objects is damaged"},
        {"no top level", [&] { return bytesOf(replace(valid, "$top", "top")); }, "the archive has no top level"},
        {"truncated XML", [&] { return bytesOf(valid.substr(0, valid.size() / 2)); }, "the file is damaged"},
        {"an end tag without a beginning", [] { return bytesOf("</plist>"); }, "a value ends that never began"},
        {"entities of its own", [] { return bytesOf("<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\">"
            "<!ENTITY lol2 \"&lol;&lol;&lol;&lol;\">]><plist><string>&lol2;</string></plist>"); },
            "the file declares entities of its own"},
        {"XML nested 100000 levels", [] { return bytesOf(nested("<array>", "</array>", 100000, "")); },
            "the file's values are nested more than 32 levels deep"},
        {"more values than allowed", [&] { return bytesOf(valid); }, "the file holds more than 10 values",
            ArchiveLimits {.maxValues = 10}},
        {"more text than allowed", [&] { return bytesOf(valid); }, "the file's strings and data come to more than 50",
            ArchiveLimits {.maxPayloadBytes = 50}},
        {"a larger file than allowed", [&] { return bytesOf(valid); }, "the file is larger than 100 bytes",
            ArchiveLimits {.maxInputBytes = 100}},
    });
    // clang-format on
}

// These files are small or well formed on the surface, but claim or expand to far more than they
// hold. The refusal has to come from checking the tables and lengths, because following them would
// exhaust memory or the stack, or read outside the file.
TEST(KeyedArchiveDamage, DamagedBinaryPropertyListsAreRefusedBeforeTheyAreParsed)
{
    using Plist = ArchiveTestBinaryPlist;
    // The innermost array is empty and the loop wraps it 99999 times, which makes 100000 arrays.
    // The builder's methods return a number by which a later value refers to an earlier one, so
    // building the chain needs no recursion.
    auto const deepArrays = [] {
        Plist plist;
        std::uint64_t inner = plist.array({});
        for (int i = 1; i < 100000; ++i)
            inner = plist.array({inner});
        return plist.bytes(inner);
    };
    // Thirty levels of two references each: a small file that would expand to 2^30 values.
    auto const expanding = [] {
        Plist plist;
        // One integer and thirty arrays make only 31 stored values, but each array doubles the
        // count below it: 2, 4, 8 and so on up to 2^30, over a thousand million. The limit must
        // therefore count values as they are reached, not as they are stored.
        std::uint64_t inner = plist.integer(1);
        for (int i = 0; i < 30; ++i)
            inner = plist.array({inner, inner});
        return plist.bytes(inner);
    };
    auto const repeatedData = [] {
        Plist plist;
        // The data is stored once, 1048576 bytes, and referred to a hundred times. Sixty-four of
        // those come to exactly 67108864, the limit, so the sixty-fifth is the one that goes over
        // it.
        std::uint64_t const data = plist.data(1 << 20);
        return plist.bytes(plist.array(std::vector<std::uint64_t>(100, data)));
    };
    // Keeps a sound body, an array of one integer, and changes only the trailer's fields that a
    // case names. The last case uses it with no change at all and then alters the eighth byte, the
    // end of the "bplist00" that such a file begins with.
    auto const withTrailer = [](Plist::Trailer trailer) {
        Plist plist;
        return plist.bytes(plist.array({plist.integer(1)}), trailer);
    };
    // Makes a file of one value from its raw bytes, for values the builder would not write. In the
    // first byte the low four bits give the length, and 0xf means that an integer follows instead:
    // 0x13 announces eight bytes, so 0x40 and seven zeros claim 2^62 items.
    auto const single = [](std::vector<std::uint8_t> object) {
        Plist plist;
        return plist.bytes(plist.raw(std::move(object)));
    };
    auto const selfContaining = [] {
        Plist plist;
        // The array is the first value written and so has the number 0, which is also its only
        // item.
        return plist.bytes(plist.array({0}));
    };
    auto const numberKey = [] {
        Plist plist;
        // Property lists allow only strings as keys, and here the key is the integer 1.
        return plist.bytes(plist.dictionary({plist.integer(1)}, {plist.integer(2)}));
    };
    auto const referenceBeyond = [] {
        Plist plist;
        // The file holds one value, number 0, so 7 is well past the end of its table.
        return plist.bytes(plist.array({7}));
    };
    // clang-format off
    expectRefusals({
        {"nested 100000 levels", deepArrays, "the file's values are nested more than 32 levels deep"},
        {"a value referred to over and over", expanding, "the file holds more than 1000000 values"},
        {"data referred to over and over", repeatedData, "the file's strings and data come to more than 67108864 bytes"},
        {"an array that contains itself", selfContaining, "a value contains itself"},
        {"a dictionary key that is a number", numberKey, "a dictionary key is not a string"},
        {"a reference beyond the table", referenceBeyond, "it refers to a value that does not exist"},
        {"an array of 2^62 items", [&] { return single({0xaf, 0x13, 0x40, 0, 0, 0, 0, 0, 0, 0}); }, "a value runs past its end"},
        {"data of 2^63 bytes", [&] { return single({0x4f, 0x13, 0x80, 0, 0, 0, 0, 0, 0, 0}); }, "a value runs past its end"},
        {"a length that is no integer", [&] { return single({0x5f, 0x22, 0, 0, 0, 0}); }, "a length is not an integer"},
        {"an unknown kind of value", [&] { return single({0x70}); }, "it holds an unknown kind of value"},
        {"an integer of 32 bytes", [&] { return single({0x15, 0}); }, "an integer has an impossible width"},
        {"2^40 values claimed", [&] { return withTrailer({.objectCount = std::uint64_t(1) << 40}); },
            "the file holds more than 1000000 values"},
        {"more values claimed than the table holds", [&] { return withTrailer({.objectCount = 500}); },
            "its table of values lies outside the file"},
        {"a table beyond the end", [&] { return withTrailer({.offsetTable = 1 << 20}); },
            "its table of values lies outside the file"},
        {"references of no width", [&] { return withTrailer({.referenceWidth = 0}); }, "its tables have impossible widths"},
        {"offsets that point outside", [&] { return withTrailer({.offsetWidth = 1}); }, "a value lies outside the file"},
        {"another magic", [&] { auto bytes = withTrailer({}); bytes[7] = std::byte('9'); return bytes; },
            "it does not begin as a binary property list"},
    });
    // clang-format on
}

TEST(KeyedArchiveDamage, EveryTruncationOfABinaryArchiveIsRefused)
{
    // Fills members of different kinds, a child, a list, numbers and a colour, so that the cuts
    // fall in many sorts of value. The child is also the list's only item, which makes it an
    // object referred to twice.
    auto group = ArchiveTestGroup::make();
    group->child = ArchiveTestNode::make();
    group->children = std::make_shared<ArchiveTestGroup::Children const>(ArchiveTestGroup::Children {group->child});
    group->values = {1, 2.5};
    group->color = Color::colorWithCalibratedRed(1, 0.5, 0.25, 1);
    auto const whole = KeyedArchiver::archivedData(group);
    // The whole archive must read, or the refusals below would prove nothing. If it does not, the
    // test stops here.
    ASSERT_EQ(refusal(whole), "(read)");
    // Tries each length from the empty file to one byte short. Only the refusal is checked and not
    // its reason, which varies with where the cut falls.
    for (std::size_t length = 0; length < whole.size(); ++length)
        EXPECT_NE(refusal({whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length)}), "(read)") << length;
}

TEST(KeyedArchiveDamage, ObjectsNestedDeeperThanTheLimitAreRefused)
{
    // 100000 groups, each the child of the one before, in a flat object table.
    int const depth = 100000;
    ArchiveTestBinaryPlist plist;
    // Each key is stored once and shared by the dictionaries, which refer to it by number, so the
    // file stays small for its hundred thousand objects.
    std::uint64_t const classKey = plist.string("$class"), childKey = plist.string("child");
    // Object 0 of an archive is the $null entry, so the first element of objects, the class
    // record, is object 1 and the first group is object 2, which is the root.
    std::uint64_t const groupClass = plist.uid(1);
    std::vector<std::uint64_t> objects {plist.dictionary({plist.string("$classname")}, {plist.string("TestGroup")})};
    // Round i writes object i + 2 and names i + 3 as its child: round 0 writes object 2 with child
    // 3. The dictionaries lie side by side in the table, so the property list stays shallow and
    // only the objects are deep.
    for (int i = 0; i < depth; ++i)
        objects.push_back(plist.dictionary({classKey, childKey}, {groupClass, plist.uid(std::uint32_t(i + 3))}));
    // The last round wrote object 100001 with the child 100002, which does not exist. It is
    // replaced by a group without a child, so that the chain ends properly and depth is the only
    // reason left to refuse the file.
    objects.back() = plist.dictionary({classKey}, {groupClass});
    auto const file = plist.bytes(plist.keyedArchive(objects, {plist.string("root")}, {plist.uid(2)}));
    // The limit on objects, 256, is separate from the one of 32 on the property list's values.
    // Decoding goes from a group into its child, so without a limit the chain would use up the
    // stack.
    EXPECT_EQ(refusal(file), "the archive's objects are nested more than 256 levels deep");
}
