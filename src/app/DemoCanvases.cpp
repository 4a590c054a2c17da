/*
 * Builds two windows that share one document, fills them with block containers and starting
 * blocks, and funnels changes into a single callback. The constructor goes in a fixed order:
 * windows, containers in scroll views, blocks with undo paused, and observers last. From then on
 * notifications from the containers and the undo manager arrive at changed(), which passes them to
 * the owner. The document also keeps blocks alive for undo steps and clears or sets the selection
 * across its containers.
 */
#include "app/DemoCanvases.h"

#include <algorithm>

#include "blocks/BTLineBlock.h"
#include "blocks/BTSineBlock.h"
#include "containers/BTToolbox.h"
#include "containers/BTTrashView.h"
#include "containers/BTWaveCanvas.h"
#include "platform/controls/ScrollView.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/undo/UndoManager.h"
#include "platform/view/View.h"
#include "platform/view/Window.h"

namespace app {

using namespace platform;

namespace {

// Fits the frames below with margins of 10: 10 + 600 + 10 across, and in the first window 10 + 130
// + 10 + 140 + 10 upwards.
constexpr Size windowSize {620, 300};

std::shared_ptr<ScrollView> scrollViewFor(std::shared_ptr<BTBlockContainer> container, Rect frame, bool sideways)
{
    auto scrollView = ScrollView::make(frame);
    scrollView->setBorderType(ScrollView::BorderType::Line);
    if (sideways)
        scrollView->setHasHorizontalScroller(true);
    else
        scrollView->setHasVerticalScroller(true);
    // Read after the border and the scroller are set, so that the container gets the size of the
    // visible area in this configuration.
    Size visible = scrollView->contentSize();
    container->setFrame(Rect(0, 0, visible.width, visible.height));
    scrollView->setDocumentView(container);
    return scrollView;
}

std::shared_ptr<BTWaveCanvas> canvasIn(View& content, Rect frame, Color color, bool allowsMinusValue)
{
    auto canvas = BTWaveCanvas::make();
    canvas->setBlockColor(color);
    canvas->setAllowsMinusValue(allowsMinusValue);
    content.addSubview(scrollViewFor(canvas, frame, true));
    // Comes last because scrollViewFor has just given the canvas a new frame for its blocks to be
    // laid out in.
    canvas->layoutBlocks();
    return canvas;
}

} // namespace

// Ties a window to the document for as long as the entry exists. The window is declared before the
// controller because the controller is constructed from it.
struct DemoCanvases::DocumentWindow {
    DocumentWindow(Document& document, char const* title, Point origin)
        : window(Window::make(Rect(origin, windowSize)))
        , controller(window)
    {
        controller.setDocument(&document);
        window->setTitle(title);
        window->setContentView(View::make());
    }
    // The entries are members of DemoCanvases and go before its Document base, so the document
    // still exists when it is detached here.
    ~DocumentWindow() { controller.setDocument(nullptr); }

    std::shared_ptr<Window> window;
    WindowController controller;
};

DemoCanvases::DemoCanvases()
{
    _windows.push_back(std::make_unique<DocumentWindow>(*this, "Brim Tone Canvases 1", Point {30, 420}));
    _windows.push_back(std::make_unique<DocumentWindow>(*this, "Brim Tone Canvases 2", Point {680, 420}));
    auto& first = *_windows[0]->window->contentView();
    auto& second = *_windows[1]->window->contentView();
    _firstCanvas = canvasIn(first, Rect(10, 150, 600, 140), Color::colorWithCalibratedRed(0.2, 0.45, 0.85, 1), false);
    _secondCanvas = canvasIn(second, Rect(10, 80, 600, 140), Color::colorWithCalibratedRed(0.15, 0.65, 0.3, 1), true);
    _toolbox = BTToolbox::make();
    _toolbox->setBlockColor(Color::colorWithCalibratedRed(0.7, 0.25, 0.6, 1));
    _toolbox->setDuplicateBlockWhenDragged(true);
    first.addSubview(scrollViewFor(_toolbox, Rect(10, 10, 600, 130), false));
    _trash = BTTrashView::make(Rect(10, 8, 64, 64));
    second.addSubview(_trash);
    {
        // The starting blocks are not the user's work: with registration paused until the end of
        // this scope, undo cannot take them away.
        UndoRegistrationPause pause(&undoManager());
        for (auto [left, right] : {std::pair {0.0, 1.0}, std::pair {1.0, 0.25}, std::pair {0.25, 0.75}})
            _firstCanvas->addBlock(BTLineBlock::make(left, right));
        _secondCanvas->addBlock(BTSineBlock::make(0, 1));
        for (double level : {0.25, 0.5, 1.0})
            _toolbox->addBlock(BTSineBlock::make(0, level));
    }
    // Observing starts after the filling, so the starting blocks cause no reports.
    watch(*_firstCanvas);
    watch(*_secondCanvas);
    watch(*_toolbox);
    for (auto const* name : {UndoManager::didCloseUndoGroupNotification, UndoManager::didUndoChangeNotification,
             UndoManager::didRedoChangeNotification})
        _observations.push_back(
            NotificationCenter::defaultCenter().addObserver(name, &undoManager(), [this](auto const&) { changed(); }));
}

// Defined here, where DocumentWindow is complete, since the header only declares it. Members go in
// reverse order, so the subscriptions are destroyed before the containers and windows.
DemoCanvases::~DemoCanvases() = default;

std::vector<std::shared_ptr<Window>> DemoCanvases::windows() const
{
    std::vector<std::shared_ptr<Window>> windows;
    for (auto const& documentWindow : _windows)
        windows.push_back(documentWindow->window);
    return windows;
}

void DemoCanvases::watch(BTBlockContainer& container)
{
    _observations.push_back(NotificationCenter::defaultCenter().addObserver(
        BTBlockContainer::blockCountDidChangeNotification, &container, [this](auto const&) { changed(); }));
}

void DemoCanvases::changed()
{
    if (_didChange)
        _didChange();
}

void DemoCanvases::retainBlockForUndo(std::shared_ptr<BTBlock> block)
{
    // A block is held once however often it is retained, so a single release drops it even after
    // two retains.
    if (std::find(_keptForUndo.begin(), _keptForUndo.end(), block) == _keptForUndo.end())
        _keptForUndo.push_back(std::move(block));
}

void DemoCanvases::releaseBlockRetainedForUndo(BTBlock const& block)
{
    // Matches by address, and a block that is not held is ignored. This list may have been the
    // last owner, so callers must not rely on the reference afterwards.
    std::erase_if(_keptForUndo, [&](auto const& kept) { return kept.get() == &block; });
}

void DemoCanvases::setAllBlocksSelected(bool selected)
{
    _firstCanvas->setAllBlocksSelected(selected);
    _secondCanvas->setAllBlocksSelected(selected);
    _toolbox->setAllBlocksSelected(selected);
}

} // namespace app
