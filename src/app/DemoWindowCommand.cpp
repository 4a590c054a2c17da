/*
 * Parses the demo-window arguments in the constructor; run() then prints the usage, opens the
 * window in the desktop host or draws it once into a PNG in the offscreen host. Arguments that
 * don't fit together throw UsageError before an application object is made. On the desktop, each
 * reported change schedules a print on the main run loop, and printState turns view geometry into
 * screen pixels through ScreenPixels and writes labelled lines to standard output.
 */
#include "app/DemoWindowCommand.h"

#include <cmath>
#include <cstdio>

#include "app/CommandError.h"
#include "app/DemoTrackingView.h"
#include "app/DemoWindow.h"
#include "app/ScreenPixels.h"
#include "platform/controls/ScrollView.h"
#include "platform/controls/Slider.h"
#include "platform/event/Responder.h"
#include "platform/graphics/BitmapImageRep.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/ViewRenderer.h"
#include "platform/host/desktop/DesktopApplication.h"
#include "platform/host/offscreen/OffscreenApplication.h"
#include "platform/runloop/RunLoop.h"
#include "platform/view/View.h"
#include "platform/view/Window.h"

namespace app {

using namespace platform;

namespace {

constexpr char const* usage = R"(usage: brimtone demo-window [--print-state]
       brimtone demo-window --render FILE [--scale N]

Shows a window with drawn cards in a scroll view, a handle to drag, a slider, a text field and a button.

  --render FILE   draw the window off screen into the PNG file FILE instead, and quit
  --scale N       with --render: N pixels per point (1 to 4; default 1)
  --print-state   print the content area's place on the screen, where the cards' scroll area, the handle, the
                  slider's knob, the two text fields and the button are in screen pixels, the slider's value,
                  which field has the keys (1, 2, or 0 for none), the first card's caption and the Undo menu
                  item's title: at first and after each change
)";

// The whole text has to be a number: "2x" leaves used at 1 against a size of 2 and is refused.
// When stof throws, scale stays 0 and the range test below refuses the text.
float parseScale(std::string const& text)
{
    std::size_t used = 0;
    float scale = 0;
    try {
        scale = std::stof(text, &used);
    } catch (std::exception const&) {
    }
    // Written as a negated range so that a NaN, which stof reads from "nan", is refused too: its
    // comparisons are false.
    if (used != text.size() || !(scale >= 1 && scale <= 4))
        throw UsageError("--scale takes a number from 1 to 4, not " + text);
    return scale;
}

} // namespace

// argc is kept by reference, so the caller's variable must outlive this object.
DemoWindowCommand::DemoWindowCommand(int& argc, char** argv, std::vector<std::string> const& arguments)
    : _argc(argc)
    , _argv(argv)
{
    bool scaleGiven = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        auto const& argument = arguments[i];
        // Moves i on to the value, so that the loop's own step goes to the argument after it. With
        // "--render a.png --scale 2", i goes from 0 to 1 here and the loop continues at 2. The
        // value is taken as it stands, even if it begins with a dash.
        auto value = [&]() -> std::string const& {
            if (i + 1 == arguments.size())
                throw UsageError(argument + " needs a value");
            return arguments[++i];
        };
        if (argument == "--help" || argument == "-h") {
            _showsHelp = true;
        } else if (argument == "--render") {
            _renderPath = value();
        } else if (argument == "--scale") {
            _scale = parseScale(value());
            scaleGiven = true;
        } else if (argument == "--print-state") {
            _printsState = true;
        } else {
            throw UsageError("unknown argument " + argument + " (see brimtone demo-window --help)");
        }
    }
    // Combinations are checked after the loop, so the order of the arguments doesn't matter.
    // scaleGiven is needed because a _scale of 1 may be the default or may have been asked for.
    if (scaleGiven && _renderPath.empty())
        throw UsageError("--scale goes with --render");
    if (_printsState && !_renderPath.empty())
        throw UsageError("--print-state goes with a window on the desktop, not with --render");
}

int DemoWindowCommand::run()
{
    if (_showsHelp) {
        std::fputs(usage, stdout);
        return 0;
    }
    return _renderPath.empty() ? showOnDesktop() : renderOffscreen();
}

// The demo window is declared after the application and is therefore destroyed before it.
int DemoWindowCommand::showOnDesktop()
{
    DesktopApplication application(_argc, _argv);
    DemoWindow demo;
    application.addWindow(demo.window());
    demo.window()->show();
    if (_printsState) {
        // Printed once the event that made the change is done with, undo groups closed.
        auto print = [this, &demo] { RunLoop::main().scheduleTimer(0, false, [this, &demo] { printState(demo); }); };
        // Set as the change handler and also called once directly, so that there is a first report
        // without a change.
        demo.setDidChange(print);
        print();
    }
    return application.run();
}

// The window is never shown; its content view is drawn straight into an image. At a scale of 2, a
// content area 300 points wide becomes 600 pixels wide.
int DemoWindowCommand::renderOffscreen()
{
    OffscreenApplication application(_argc, _argv);
    DemoWindow demo;
    auto& content = *demo.window()->contentView();
    auto image = ViewRenderer::imageOfView(content, content.bounds(), _scale);
    auto bitmap = image->bestRepresentation();
    // A missing bitmap and a failed write end in the same error.
    if (!bitmap || !bitmap->writePNG(_renderPath))
        throw CommandError("couldn't write the picture to " + _renderPath);
    return 0;
}

void DemoWindowCommand::printState(DemoWindow const& demo) const
{
    auto& window = *demo.window();
    ScreenPixels screen(window);
    Rect content = screen.content();
    float scale = screen.scale();
    auto toScreen = [&](Point windowPoint) { return screen.pointOfWindow(windowPoint); };
    auto centre = [&](View const& view, Rect rect) { return screen.centre(view, rect); };
    Point handle = centre(demo.tracker(), demo.tracker().bounds());
    Point knob = centre(demo.slider(), demo.slider().knobRect());
    // The clip view's bounds are the visible part of the cards, so the rectangle stays in place
    // while they scroll.
    auto& clip = demo.cardScroller().contentView();
    Rect cards = clip.convertRectToView(clip.bounds(), nullptr);
    // Window coordinates run upwards, so the top left corner is at maxY. Only this corner goes
    // through toScreen; the width and height are lengths and just need the scale.
    Point cardsTopLeft = toScreen({cards.minX(), cards.maxY()});
    std::printf("content %g %g %g %g\n", content.minX(), content.minY(), content.width(), content.height());
    std::printf("cards %g %g %g %g\n", cardsTopLeft.x, cardsTopLeft.y, cards.width() * scale, cards.height() * scale);
    std::printf("handle %g %g\n", handle.x, handle.y);
    std::printf("slider %g %g %.4f\n", knob.x, knob.y, demo.slider().doubleValue());
    Point field = centre(demo.captionField(), demo.captionField().bounds());
    Point button = centre(demo.resetButton(), demo.resetButton().bounds());
    Point waveField = centre(demo.waveCaptionField(), demo.waveCaptionField().bounds());
    // The fields are recognised by address; a first responder that is neither of them counts as 0.
    auto* focused = window.firstResponder();
    int focus = focused == &demo.captionField() ? 1 : focused == &demo.waveCaptionField() ? 2 : 0;
    std::printf("field %g %g\n", field.x, field.y);
    std::printf("field2 %g %g\n", waveField.x, waveField.y);
    std::printf("focus %d\n", focus);
    std::printf("button %g %g\n", button.x, button.y);
    std::printf("caption %s\n", demo.caption().c_str());
    std::printf("undo %s\n", window.firstResponder()->menuItemState(EditCommand::Undo).title.c_str());
    // Standard output into a pipe is buffered in blocks, so without the flush a reading program
    // could wait for lines already printed.
    std::fflush(stdout);
}

} // namespace app
