/*
 * Saves files through BTProjectFile and checks that a save which doesn't finish leaves a complete
 * file at the path. One test kills a child process in the middle of its saves, another makes the
 * write fail at a size limit, and the last checks which paths reading refuses. The contents come
 * from version(), which can be rebuilt from their first four bytes, so a torn or mixed file is
 * recognized without knowing which save came last.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

#include "ProjectTestSupport.h"
#include "platform/files/FileContents.h"
#include "platform/files/ReplacementFile.h"
#include "support/FileSizeLimit.h"
#include "support/TemporaryFolder.h"

namespace {

// A file's content that says which version it is in its first bytes, and is whole only with every byte in place.
std::vector<std::byte> version(uint32_t number)
{
    std::vector<std::byte> bytes(std::size_t(1) << 20);
    // As 131 is odd, versions whose numbers differ by less than 256 differ in every byte of the
    // pattern. At index 4, version 1 has 131 + 28 = 159 and version 2 has 262 + 28 = 290, cut to
    // 34.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = std::byte((number * 131 + i * 7) & 0xff);
    std::memcpy(bytes.data(), &number, sizeof number);
    return bytes;
}

bool isWholeVersion(std::vector<std::byte> const& bytes)
{
    uint32_t number = 0;
    // A file too short to hold the number counts as torn; copying from it would read past its end.
    if (bytes.size() < sizeof number)
        return false;
    std::memcpy(&number, bytes.data(), sizeof number);
    return bytes == version(number);
}

// Saves new versions one after another until it is killed, telling `progress` of every save finished.
[[noreturn]] void keepSaving(std::string const& path, int progress)
{
    for (uint32_t number = 1;; ++number) {
        BTProjectFile::write(path, version(number));
        char const saved = 1;
        // The byte goes out only after the save has returned, so the parent never counts one that
        // is still under way. _exit skips the exit handlers inherited from the parent.
        if (write(progress, &saved, 1) != 1)
            _exit(1);
    }
}

// Waits until the child has finished `count` saves; the kill then lands somewhere in the save that follows.
void waitForSaves(int progress, int count)
{
    char saved;
    for (int i = 0; i < count; ++i)
        ASSERT_EQ(read(progress, &saved, 1), 1);
}

TEST(BTProjectFileSave, KilledAtAnyMomentLeavesTheOldFileOrTheWholeNewOne)
{
    TemporaryFolder folder;
    auto const path = folder / "song.brimtone";
    BTProjectFile::write(path, version(0));
    // The fixed seed repeats the same save counts in every run; where in a save the kill lands
    // still varies.
    std::mt19937 random(16);
    std::uniform_int_distribution<int> saves(0, 4);
    for (int attempt = 0; attempt < 25; ++attempt) {
        int progress[2];
        ASSERT_EQ(pipe(progress), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(progress[0]);
            keepSaving(path, progress[1]);
        }
        // With the parent's copy of the write end closed, a child that dies early makes read()
        // return 0 instead of blocking for ever.
        close(progress[1]);
        waitForSaves(progress[0], saves(random));
        kill(child, SIGKILL);
        close(progress[0]);
        int status = 0;
        // The child has to be gone before the file is read, or it could still be replacing it.
        waitpid(child, &status, 0);
        EXPECT_TRUE(isWholeVersion(BTProjectFile::read(path))) << "after attempt " << attempt;
    }
}

TEST(BTProjectFileSave, FailedWriteKeepsTheOldFileAndSaysWhy)
{
    TemporaryFolder folder;
    auto const path = folder / "song.brimtone";
    BTProjectFile::write(path, version(1));
    {
        FileSizeLimit limit(4096);
        try {
            // Version 2 is 1 MiB long, far beyond the limit of 4096 bytes.
            BTProjectFile::write(path, version(2));
            ADD_FAILURE() << "wrote beyond the limit";
        } catch (platform::FileWriteError const& error) {
            EXPECT_NE(std::string(error.what()).find("song.brimtone"), std::string::npos) << error.what();
        }
    }
    EXPECT_EQ(BTProjectFile::read(path), version(1));
    EXPECT_EQ(folder.names(), std::vector<std::string> {"song.brimtone"}) << "no temporary file is left";
}

TEST(BTProjectFileSave, ReadingRefusesFilesBeyondTheBoundAndSaysWhy)
{
    TemporaryFolder folder;
    struct Case {
        std::string path;
        char const* message;
    };
    // One byte over the bound; the bound applies to reading, so this write has to succeed.
    BTProjectFile::write(folder / "huge.brimtone", std::vector<std::byte>(BTProjectFile::maxFileBytes + 1));
    for (auto const& [path, message] : {
             Case {folder / "huge.brimtone", "larger than 64 MiB"},
             Case {folder / "missing.brimtone", "no such file"},
             Case {folder.path().string(), "folder"},
         }) {
        try {
            BTProjectFile::read(path);
            ADD_FAILURE() << path;
        } catch (platform::FileReadError const& error) {
            EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
        }
    }
}

} // namespace
