#pragma once

#include <string>
#include <vector>

namespace app {

class DemoWindow;

// `brimtone demo-window`: the demo window on the desktop, or rendered off screen into a PNG file (--render).
// With --print-state the desktop window reports where it is and where its handle and slider are, in the screen's
// pixels, on standard output: at first and after each change.
class DemoWindowCommand {
public:
    DemoWindowCommand(int& argc, char** argv, std::vector<std::string> const& arguments);

    int run();

private:
    int showOnDesktop();
    int renderOffscreen();
    void printState(DemoWindow const& demo) const;

    int& _argc;
    char** _argv;
    std::string _renderPath;
    float _scale = 1;
    bool _printsState = false;
    bool _showsHelp = false;
};

} // namespace app
