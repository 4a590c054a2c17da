/*
 * Makes the seven containers of a document window and ties each to its scroll view. The
 * constructor creates them with their colours and options, then places them one by one and fills
 * three toolboxes while undo registration is paused. Placing a container also subscribes to frame
 * changes of the scroll view's content view; each change leads to fitToScrollView, which adjusts
 * the one dimension that doesn't scroll and lays the blocks out again.
 */
#include "document/BTWorkspace.h"

#include "containers/BTToolbox.h"
#include "containers/BTWaveCanvas.h"
#include "document/BTStockBlocks.h"
#include "platform/controls/ScrollView.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/undo/UndoManager.h"

using platform::Color;
using platform::ScrollView;

namespace {

Color const waveFormColor = Color::colorWithCalibratedRed(0, 1, 0, 1);
Color const frequencyColor = Color::colorWithCalibratedRed(1, 1, 0, 1);
Color const amplitudeColor = Color::colorWithCalibratedRed(0, 0, 1, 1);
Color const toolboxColor = Color::colorWithCalibratedRed(1, 0, 0, 1);

std::shared_ptr<BTWaveCanvas> makeCanvas(Color color, bool allowsMinusValue)
{
    auto canvas = BTWaveCanvas::make();
    canvas->setBlockColor(color);
    canvas->setAllowsMinusValue(allowsMinusValue);
    return canvas;
}

// One flag sets two opposite options: a toolbox either hands out duplicates and refuses drops, or
// accepts drops and doesn't duplicate what is dragged out.
std::shared_ptr<BTToolbox> makeToolbox(bool duplicates)
{
    auto toolbox = BTToolbox::make();
    toolbox->setBlockColor(toolboxColor);
    toolbox->setDuplicateBlockWhenDragged(duplicates);
    toolbox->setAcceptsDrop(!duplicates);
    return toolbox;
}

} // namespace

BTWorkspace::BTWorkspace(ScrollViews const& views, platform::UndoManager* undoManager)
    : _waveFormCanvas(makeCanvas(waveFormColor, true))
    , _frequencyCanvas(makeCanvas(frequencyColor, true))
    , _amplitudeCanvas(makeCanvas(amplitudeColor, false))
    , _sineToolbox(makeToolbox(true))
    , _lineToolbox(makeToolbox(true))
    , _otherToolbox(makeToolbox(true))
    , _toolboxToolbox(makeToolbox(false))
{
    // Has to stand before the first place and lasts until the constructor returns. The containers
    // get the undo manager in place, before the stock blocks are added, so without the pause
    // adding those could be recorded as edits.
    platform::UndoRegistrationPause pause(undoManager);
    place(_waveFormCanvas, views.waveForm, true, undoManager);
    place(_frequencyCanvas, views.frequency, true, undoManager);
    place(_amplitudeCanvas, views.amplitude, true, undoManager);
    place(_sineToolbox, views.sine, false, undoManager);
    BTStockBlocks::addSineBlocks(*_sineToolbox);
    place(_lineToolbox, views.line, false, undoManager);
    BTStockBlocks::addLineBlocks(*_lineToolbox);
    place(_otherToolbox, views.other, false, undoManager);
    BTStockBlocks::addOtherBlocks(*_otherToolbox);
    place(_toolboxToolbox, views.keptSounds, false, undoManager);
}

// The pointers don't own the containers; the workspace does, so they are not to be kept beyond its
// life.
std::vector<BTBlockContainer*> BTWorkspace::containers() const
{
    return {_frequencyCanvas.get(), _amplitudeCanvas.get(), _waveFormCanvas.get(), _sineToolbox.get(),
        _lineToolbox.get(), _otherToolbox.get(), _toolboxToolbox.get()};
}

void BTWorkspace::place(std::shared_ptr<BTBlockContainer> const& container, ScrollView& scrollView, bool horizontal,
    platform::UndoManager* undoManager)
{
    setBlockContainer(*container, scrollView, horizontal, !horizontal, undoManager);
    // The observer holds the container weakly, so it doesn't keep it alive and does nothing once
    // it is gone. The scroll view is captured by reference and has to outlive the subscription.
    std::weak_ptr<BTBlockContainer> weak = container;
    _scrollViewObservations.push_back(platform::NotificationCenter::defaultCenter().addObserver(
        platform::View::frameDidChangeNotification, &scrollView.contentView(), [weak, &scrollView](auto const&) {
            if (auto held = weak.lock())
                fitToScrollView(*held, scrollView);
        }));
}

void BTWorkspace::setBlockContainer(BTBlockContainer& container, ScrollView& scrollView, bool horizontalScroller,
    bool verticalScroller, platform::UndoManager* undoManager)
{
    scrollView.setHasHorizontalScroller(horizontalScroller);
    scrollView.setHasVerticalScroller(verticalScroller);
    float scroller = platform::Scroller::scrollerWidthForControlSize(platform::ControlSize::Regular);
    // Works out the visible area from the outer frame less the scrollers just asked for: a frame
    // of 300 by 100 with a horizontal scroller 15 thick leaves 300 by 85.
    platform::Size size = scrollView.frame().size;
    if (verticalScroller)
        size.width -= scroller;
    if (horizontalScroller)
        size.height -= scroller;
    container.setFrame(platform::Rect(platform::Point {}, size));
    scrollView.horizontalScroller().setControlSize(platform::ControlSize::Regular);
    scrollView.verticalScroller().setControlSize(platform::ControlSize::Regular);
    container.setAutoresizingMask(platform::Autoresizing::WidthSizable);
    container.setUndoManager(undoManager);
    // shared_from_this needs a container that a shared_ptr already owns.
    scrollView.setDocumentView(container.shared_from_this());
    container.layoutBlocks();
    scrollView.setDrawsBackground(false);
}

void BTWorkspace::fitToScrollView(BTBlockContainer& container, ScrollView& scrollView)
{
    // Resizing the window is no edit, so the new layout must not land among the user's undo steps.
    platform::UndoRegistrationPause pause(container.undoManager());
    platform::Size visible = scrollView.contentSize();
    platform::Size size = container.frame().size;
    // The dimension along the scrolling is kept. A canvas of 900 by 85 whose view now shows 400 by
    // 120 becomes 900 by 120.
    if (scrollView.hasHorizontalScroller())
        size.height = visible.height;
    else
        size.width = visible.width;
    container.setFrameSize(size);
    container.layoutBlocks();
}
