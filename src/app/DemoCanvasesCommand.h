#pragma once

#include <string>
#include <vector>

namespace app {

class DemoCanvases;

// `brimtone demo-canvases`: two windows of one document with canvases and a toolbox, to drag blocks between them.
// With --print-state it reports where the windows and the blocks are, in the screen's pixels, on standard output:
// at first and once the animations of each change are over.
class DemoCanvasesCommand {
public:
    DemoCanvasesCommand(int& argc, char** argv, std::vector<std::string> const& arguments);

    int run();

private:
    void printState(DemoCanvases const& demo) const;

    int& _argc;
    char** _argv;
    bool _printsState = false;
    bool _showsHelp = false;
};

} // namespace app
