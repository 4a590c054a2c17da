/*
 * Finds resource files by trying a fixed list of folders, the one beside the executable's folder
 * before the source tree. The list is built once, on first use.
 */
#include "platform/resources/Resources.h"

#include <filesystem>

namespace platform {

namespace fs = std::filesystem;

static std::string executableFolder()
{
    std::error_code error;
    // The error_code form doesn't throw; on failure the install folder is left out of the list.
    auto executable = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string() : executable.parent_path().string();
}

std::vector<std::string> const& Resources::searchFolders()
{
    static std::vector<std::string> const folders = [] {
        std::vector<std::string> result;
        if (auto folder = executableFolder(); !folder.empty())
            result.push_back((fs::path(folder) / "../share/brimtone/resources").lexically_normal().string());
        result.push_back(BT_SOURCE_RESOURCE_DIR);
        return result;
    }();
    return folders;
}

std::optional<std::string> Resources::pathForResource(
    std::string const& name, std::string const& extension, std::string const& subfolder)
{
    // A name is a plain file name: no folder may be reached through it.
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
        return std::nullopt;
    auto fileName = extension.empty() ? name : name + "." + extension;
    for (auto const& folder : searchFolders()) {
        auto path = fs::path(folder) / subfolder / fileName;
        std::error_code error;
        // A folder that is missing or can't be read counts as not having the file, and the search
        // goes on.
        if (fs::is_regular_file(path, error))
            return path.string();
    }
    return std::nullopt;
}

} // namespace platform
