#include "app/DemoCanvasesCommand.h"

#include <cstdio>
#include <memory>

#include "app/CommandError.h"
#include "app/DemoCanvases.h"
#include "app/ScreenPixels.h"
#include "containers/BTToolbox.h"
#include "containers/BTWaveCanvas.h"
#include "platform/host/desktop/DesktopApplication.h"
#include "platform/runloop/RunLoop.h"
#include "platform/runloop/Timer.h"
#include "platform/undo/UndoManager.h"
#include "platform/view/Window.h"

namespace app {

using namespace platform;

namespace {

constexpr char const* usage = R"(usage: brimtone demo-canvases [--print-state]

Shows two windows of one document: a canvas and a toolbox that hands out copies in the first, a canvas in the
second. Blocks move between the windows by drag and drop, copies come out of the toolbox, and Ctrl+Z undoes.

  --print-state   print where each window's content area is and where the centre of each block of the canvases
                  and the toolbox is, in screen pixels, and the Undo menu item's title: at first and once the
                  animations of each change are over
)";

// Long enough for the animations of a drop (0.2 seconds) to end.
constexpr double settleDelay = 0.35;

void printBlocks(char const* name, BTBlockContainer const& container)
{
    ScreenPixels screen(*container.window());
    std::printf("%s %zu", name, container.blocks().size());
    for (auto const& block : container.blocks()) {
        Point centre = screen.centre(*block, block->bounds());
        std::printf(" %g %g", centre.x, centre.y);
    }
    std::printf("\n");
}

} // namespace

DemoCanvasesCommand::DemoCanvasesCommand(int& argc, char** argv, std::vector<std::string> const& arguments)
    : _argc(argc)
    , _argv(argv)
{
    for (auto const& argument : arguments) {
        if (argument == "--help" || argument == "-h")
            _showsHelp = true;
        else if (argument == "--print-state")
            _printsState = true;
        else
            throw UsageError("unknown argument " + argument + " (see brimtone demo-canvases --help)");
    }
}

int DemoCanvasesCommand::run()
{
    if (_showsHelp) {
        std::fputs(usage, stdout);
        return 0;
    }
    DesktopApplication application(_argc, _argv);
    DemoCanvases demo;
    for (auto const& window : demo.windows()) {
        application.addWindow(window);
        window->show();
    }
    // One report once the animations of the last change are over.
    std::shared_ptr<Timer> pending;
    if (_printsState) {
        auto print = [this, &demo, &pending] {
            if (pending)
                pending->invalidate();
            pending = RunLoop::main().scheduleTimer(settleDelay, false, [this, &demo] { printState(demo); });
        };
        demo.setDidChange(print);
        print();
    }
    return application.run();
}

void DemoCanvasesCommand::printState(DemoCanvases const& demo) const
{
    int number = 1;
    for (auto const& window : demo.windows()) {
        Rect content = ScreenPixels(*window).content();
        std::printf(
            "window%d %g %g %g %g\n", number++, content.minX(), content.minY(), content.width(), content.height());
    }
    printBlocks("canvas1", demo.firstCanvas());
    printBlocks("canvas2", demo.secondCanvas());
    printBlocks("toolbox", demo.toolbox());
    std::printf("undo %s\n", demo.windows().front()->undoManager()->undoMenuItemTitle().c_str());
    std::fflush(stdout);
}

} // namespace app
