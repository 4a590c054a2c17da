#pragma once

#include <string>
#include <vector>

namespace app {

// The headless subcommands on project files, run in the offscreen host: no display and no audio device needed.
// `brimtone render` writes the sound that Create would make of a project (or the project's result sound) to an
// audio file or as raw samples; `brimtone info` prints a project as JSON. Each opens a project as the window's
// Open does.
class ProjectCommands {
public:
    static int render(int& argc, char** argv, std::vector<std::string> const& arguments);
    static int info(int& argc, char** argv, std::vector<std::string> const& arguments);
};

} // namespace app
