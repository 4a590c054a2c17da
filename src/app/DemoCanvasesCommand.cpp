/*
 * Runs the two-window demo and, on request, reports its state as text that another program can
 * follow. Change callbacks from the demo and a check at the end of each run loop cycle both lead
 * to one delayed timer, and the timer prints the full state. Restarting that timer on each change
 * merges a burst of changes into one report, made when the views have come to rest.
 */
#include "app/DemoCanvasesCommand.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "app/CommandError.h"
#include "app/DemoCanvases.h"
#include "app/ScreenPixels.h"
#include "containers/BTToolbox.h"
#include "containers/BTTrashView.h"
#include "containers/BTWaveCanvas.h"
#include "platform/host/desktop/DesktopApplication.h"
#include "platform/panels/Sheet.h"
#include "platform/runloop/RunLoop.h"
#include "platform/runloop/Timer.h"
#include "platform/undo/UndoManager.h"
#include "platform/view/Window.h"

namespace app {

using namespace platform;

namespace {

constexpr char const* usage = R"(usage: brimtone demo-canvases [--print-state]

Shows two windows of one document: a canvas and a toolbox that hands out copies in the first, a canvas and the
trash in the second. Blocks move between the windows by drag and drop, copies come out of the toolbox, a rubber
band selects, Delete or BackSpace deletes the selection after asking, the trash takes dropped blocks, and Ctrl+Z
undoes.

  --print-state   print where each window's content area is, where the centre of each block of the canvases
                  and the toolbox is and where the trash's is, in screen pixels, which blocks of each canvas are
                  selected, how many windows show a sheet, and the Undo menu item's title: at first and once the
                  animations of each change are over
)";

// Long enough for the animations of a drop (0.2 seconds) to end.
constexpr double settleDelay = 0.35;

// Prints the label, the number of blocks and an x y pair for each, in the container's order: three
// blocks give "canvas1 3" and six numbers. The container must be in a window, as the conversion to
// screen pixels starts from it.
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

// Which blocks of each canvas are selected and how many windows show a sheet: changes that no notification tells.
std::string selectionState(DemoCanvases const& demo)
{
    // The text serves both as printed output and as the value compared to detect a change. With
    // blocks 0 and 2 of the first canvas selected and no sheet open it reads "selected1 0 2",
    // "selected2", "sheet 0" on three lines.
    std::string state;
    for (auto const* canvas : {&demo.firstCanvas(), &demo.secondCanvas()}) {
        state += canvas == &demo.firstCanvas() ? "selected1" : "\nselected2";
        auto blocks = canvas->blocks();
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            if (blocks[i]->isSelected())
                state += " " + std::to_string(i);
        }
    }
    auto windows = demo.windows();
    auto sheets = std::count_if(windows.begin(), windows.end(), [](auto const& w) { return Sheet::attachedTo(*w); });
    return state + "\nsheet " + std::to_string(sheets);
}

} // namespace

DemoCanvasesCommand::DemoCanvasesCommand(int& argc, char** argv, std::vector<std::string> const& arguments)
    : _argc(argc)
    , _argv(argv)
{
    // The words are checked in full before anything opens, so an unknown one is an error even next
    // to --help.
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
    // Answered before the application object is created, so asking for help opens no window.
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
    // Declared after the demo and the timer because its callback refers to both: it is destroyed
    // first.
    Subscription selectionWatch;
    if (_printsState) {
        auto print = [this, &demo, &pending] {
            // Each change starts the wait anew: changes at 0, 0.1 and 0.2 seconds give one report
            // at about 0.55 seconds.
            if (pending)
                pending->invalidate();
            pending = RunLoop::main().scheduleTimer(settleDelay, false, [this, &demo] { printState(demo); });
        };
        demo.setDidChange(print);
        print();
        // Keeps the last state seen inside the callback, hence mutable. A difference goes through
        // the same timer, so a change that was also notified still yields one report.
        selectionWatch = RunLoop::main().observeCycleEnd([&demo, print, shown = selectionState(demo)]() mutable {
            if (auto now = selectionState(demo); now != shown) {
                shown = std::move(now);
                print();
            }
        });
    }
    return application.run();
}

// Writes ten lines in a fixed order: two windows, two canvases, the toolbox, the trash, two
// selections, the sheet count and the undo title.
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
    Point trash = ScreenPixels(*demo.trash().window()).centre(demo.trash(), demo.trash().bounds());
    std::printf("trash %g %g\n%s\n", trash.x, trash.y, selectionState(demo).c_str());
    std::printf("undo %s\n", demo.windows().front()->undoManager()->undoMenuItemTitle().c_str());
    // Output to a pipe is normally held in a buffer, and a reader waiting for the report would not
    // see it until much later.
    std::fflush(stdout);
}

} // namespace app
