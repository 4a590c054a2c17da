#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

// The application's resources (images, sounds, strings, help pages), found by name in the install tree or, when
// running from a build, in the source tree.
class Resources {
public:
    // The folders searched, in order.
    static std::vector<std::string> const& searchFolders();
    // The path of "<subfolder>/<name>.<extension>" in the first folder that has it.
    static std::optional<std::string> pathForResource(
        std::string const& name, std::string const& extension, std::string const& subfolder = {});
};

} // namespace platform
