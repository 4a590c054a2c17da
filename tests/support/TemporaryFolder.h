/*
 * Gives a test a directory under the system's temporary path that lives as long as the object. It
 * can't be copied, since two owners would both delete the same directory.
 */
#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

// A fresh folder of the test's own, removed with everything in it at the end.
class TemporaryFolder {
public:
    TemporaryFolder()
    {
        auto pattern = (std::filesystem::temp_directory_path() / "brimtone-test-XXXXXX").string();
        // mkdtemp creates the directory and writes its real name over the X's, so pattern is the
        // path from here on.
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("no temporary folder");
        _path = pattern;
    }
    ~TemporaryFolder()
    {
        std::error_code ignored;
        // A test may have taken rights away from the folder, and without them its entries couldn't
        // be removed. The error code keeps the destructor from throwing.
        std::filesystem::permissions(_path, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(_path, ignored);
    }
    TemporaryFolder(TemporaryFolder const&) = delete;
    TemporaryFolder& operator=(TemporaryFolder const&) = delete;

    std::filesystem::path const& path() const { return _path; }
    std::string operator/(std::string const& name) const { return (_path / name).string(); }

    // The names in the folder, hidden ones too, sorted.
    std::vector<std::string> names() const
    {
        std::vector<std::string> found;
        for (auto const& entry : std::filesystem::directory_iterator(_path))
            found.push_back(entry.path().filename().string());
        // A directory is iterated in no particular order, so comparisons need the sort.
        std::sort(found.begin(), found.end());
        return found;
    }

private:
    std::filesystem::path _path;
};
