/*
 * Checks our archives against plistlib in both directions. In one test archiveForPython builds a
 * graph, the fixture writes it to a file in a fresh folder and the script judges it; in the other
 * the script writes a file, which is read back and compared field by field. The script reports by
 * its exit status, and python turns success into an empty string, so a failed comparison shows
 * what the script printed. The tests need python3 and a POSIX shell.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdlib.h>

#include "ArchiveTestNode.h"

using namespace platform;

namespace {

// Makes text one word for the shell. Between single quotes only the quote itself is special, so
// each one closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string quoted(std::string const& text)
{
    std::string result = "'";
    for (char c : text)
        result += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return result + "'";
}

// Python's plistlib, an implementation of the format independent of ours, run on files in a folder of the test's.
class ArchiveInterop : public testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the unique name over the X's in place, so it needs a modifiable string,
        // and _folder can be set only afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "archive-interop-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        _folder = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(_folder); }

    std::filesystem::path file(char const* name) const { return _folder / name; }

    // Runs ArchiveInterop.py; what it printed when it failed, or nothing.
    std::string python(char const* mode, std::filesystem::path const& path) const
    {
        auto const script = std::filesystem::path(__FILE__).parent_path() / "ArchiveInterop.py";
        // Error output goes into the same pipe, so a Python traceback reaches the test's failure
        // message.
        std::string const command = "python3 " + quoted(script) + " " + mode + " " + quoted(path) + " 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe)
            return "python3 could not be started";
        std::string output;
        char buffer[512];
        // Reads to the end of the output before closing; closing the pipe earlier could make the
        // script fail on its next write.
        while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
            output.append(buffer, n);
        int const status = pclose(pipe);
        return status == 0 ? std::string() : "exit status " + std::to_string(status) + ":\n" + output;
    }

    static std::vector<std::byte> read(std::filesystem::path const& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::vector<char> bytes {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        auto const* first = reinterpret_cast<std::byte const*>(bytes.data());
        return {first, first + bytes.size()};
    }

    static void write(std::filesystem::path const& path, std::vector<std::byte> const& bytes)
    {
        // The stream's destructor flushes and closes the file on return, so a script started next
        // finds the bytes in it.
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<char const*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

private:
    std::filesystem::path _folder;
};

std::vector<std::byte> archiveForPython()
{
    auto const leaf = [](double number) {
        auto node = ArchiveTestNode::make();
        node->number = number;
        return node;
    };
    // This leaf is both root's child and the first of its children, and the list itself hangs
    // under root and other, so the archive has an object and a list that are each referred to
    // twice.
    auto const a = leaf(3);
    auto const children = std::make_shared<ArchiveTestGroup::Children const>(ArchiveTestGroup::Children {a, leaf(4)});
    auto root = ArchiveTestGroup::make();
    root->number = 0.1;
    root->ratio = 0.5;
    root->flag = true;
    root->small = -7;
    // -1099511627776, which does not fit in 32 bits.
    root->large = -(std::int64_t(1) << 40);
    root->name = std::make_shared<std::string const>("Grüße ♪");
    std::vector<std::byte> const bytes {std::byte(0), std::byte(1), std::byte(2), std::byte(0xff)};
    root->bytes = std::make_shared<std::vector<std::byte> const>(bytes);
    root->color = Color::colorWithCalibratedRed(0.25, 0.5, 1, 1);
    root->child = a;
    root->children = children;
    root->values = {0.5, -2};
    root->colors = {Color::colorWithDeviceWhite(0.5, 0.25), Color::colorWithCalibratedWhite(2.0 / 3.0, 1)};
    auto other = ArchiveTestGroup::make();
    other->children = children;

    KeyedArchiver archiver;
    archiver.encodeObject("root", root);
    archiver.encodeObject("other", other);
    archiver.encodeDouble("duration", 4);
    return archiver.finishEncoding();
}

} // namespace

TEST_F(ArchiveInterop, PlistlibReadsOurArchivesWithTheirStructure)
{
    write(file("ours.archive"), archiveForPython());
    EXPECT_EQ(python("check", file("ours.archive")), "");
}

TEST_F(ArchiveInterop, WeReadTheArchivesPlistlibWrites)
{
    for (char const* mode : {"write-binary", "write-xml"}) {
        auto const path = file("theirs.archive");
        ASSERT_EQ(python(mode, path), "") << mode;
        KeyedUnarchiver unarchiver(read(path));
        // The classes have to be known before decodeObject, which makes the objects by their
        // stored names.
        ArchiveTestNode::registerClasses(unarchiver);
        auto const root = unarchiver.decodeObject<ArchiveTestGroup>("root");
        ASSERT_TRUE(root) << mode;
        EXPECT_EQ(root->number, 1.25) << mode;
        EXPECT_EQ(root->ratio, 0.75f) << mode;
        EXPECT_TRUE(root->flag) << mode;
        EXPECT_EQ(root->small, -5) << mode;
        EXPECT_EQ(root->large, std::int64_t(1) << 40) << mode;
        ASSERT_TRUE(root->name && root->bytes) << mode;
        EXPECT_EQ(*root->name, "wrapped ♪") << mode;
        EXPECT_EQ(*root->bytes, (std::vector<std::byte> {std::byte(0), std::byte(0xfe)})) << mode;
        // The member is an optional, so a missing color compares unequal here instead of being
        // dereferenced.
        EXPECT_EQ(root->color, Color::colorWithDeviceRed(0.1, 0.2, 0.3, 0.4)) << mode;
        ASSERT_TRUE(root->child && root->child->name) << mode;
        EXPECT_EQ(root->child->number, 3) << mode;
        EXPECT_EQ(*root->child->name, "leaf") << mode;
        ASSERT_TRUE(root->children && root->children->size() == 2) << mode;
        EXPECT_EQ(root->children->at(0), root->child) << mode << ": one object, read once";
        EXPECT_EQ(root->children->at(1), root->child) << mode;
        EXPECT_EQ(root->values, (std::vector<double> {2.5, 3, 1})) << mode;
    }
}
