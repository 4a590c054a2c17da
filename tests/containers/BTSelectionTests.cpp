/*
 * Checks how blocks are selected by clicking on the empty panel and by dragging a band across it.
 * A band is a press on the panel, drags through some points and a release, scripted as mouse
 * events; the tests then compare the indices of the selected blocks. They cover what the modifier
 * keys change, what happens when the band shrinks again, and how far the selection reaches beyond
 * the container that was pressed. The last test holds the band near the edge of a scroll view and
 * feeds it periodic events to keep it scrolling.
 */
#include <gtest/gtest.h>

#include "DragTestSupport.h"
#include "containers/BTDocumentSelection.h"
#include "containers/BTSelectionRectangle.h"
#include "platform/controls/Scrolling.h"

using platform::Point;
using platform::Rect;
namespace ModifierFlag = platform::ModifierFlag;

namespace {

// Deselects all of its containers, as the project document does.
class SelectingDocument : public KeepingDocument, public BTDocumentSelection {
public:
    void setAllBlocksSelected(bool selected) override
    {
        for (auto const& container : containers)
            container->setAllBlocksSelected(selected);
    }
    // Plain pointers without ownership: the containers must outlive their use here.
    std::vector<BTBlockContainer*> containers;
};

// Tells when periodic events start and stop.
struct PeriodicHost : RecordingHost {
    // Notes the request without starting a timer, so that the test itself sends the events and
    // decides how many there are.
    void startPeriodicEvents(double delay, double period) override { started.push_back({delay, period}); }
    void stopPeriodicEvents() override { ++stops; }
    std::vector<std::pair<double, double>> started;
    int stops = 0;
};

// The indices come out in ascending order, so the expected lists have to be written that way.
std::vector<int> indicesOfSelected(BlockList const& blocks)
{
    std::vector<int> indices;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        if (blocks[i]->isSelected())
            indices.push_back(int(i));
    }
    return indices;
}

// A canvas 600 × 150 with blocks 0 … 7, each 50 wide, side by side from x = 10 at y 50 to 100; a second canvas
// with two blocks; a toolbox that hands out copies with three. Below and beside the blocks lies empty panel.
class SelectionTest : public testing::Test {
protected:
    void select(BlockList const& blocks, std::vector<int> const& indices)
    {
        for (int i : indices)
            blocks[std::size_t(i)]->setSelected(true);
    }
    // The middle of block i of the canvas, and a little to the left of it below the blocks.
    static Point overBlock(int i) { return Point {35.0f + 50 * float(i), 75}; }
    static Point belowBlock(int i) { return Point {30.0f + 50 * float(i), 20}; }
    // A press on the panel at from, drags through the points and the release at the last one.
    void band(BTBlockContainer& container, Point from, std::vector<Point> const& to, uint32_t flags = 0)
    {
        platform::EventScript script(*desk.window);
        script.mouseDown(container, from, flags);
        for (auto const& point : to)
            script.mouseDragged(container, point, flags);
        script.mouseUp(container, to.empty() ? from : to.back(), flags).dispatch();
    }
    // Looks among the subviews, because the band is a view of the container but not one of its
    // blocks.
    bool hasBand(BTBlockContainer const& container) const
    {
        auto const& views = container.subviews();
        return std::any_of(views.begin(), views.end(),
            [](auto const& v) { return dynamic_cast<BTSelectionRectangle*>(v.get()) != nullptr; });
    }

    DocumentWindow desk {Point {0, 0}};
    std::shared_ptr<ProbedCanvas> canvas = desk.addCanvas(Rect(10, 400, 600, 150));
    std::shared_ptr<ProbedCanvas> other = desk.addCanvas(Rect(10, 200, 600, 150));
    std::shared_ptr<BTToolbox> tools = desk.addToolbox(Rect(650, 200, 300, 390), true);
    BlockList blocks = desk.fill(*canvas, {50, 50, 50, 50, 50, 50, 50, 50});
    BlockList others = desk.fill(*other, {50, 50});
    BlockList toolBlocks = desk.fill(*tools, {50, 50, 50});
    // Past the last block, and below the blocks.
    Point pastTheEnd {500, 75};
    Point belowTheBlocks {30, 20};
};

} // namespace

TEST_F(SelectionTest, APlainClickOnThePanelDeselectsTheWholeDocumentAndTakesTheKeys)
{
    SelectingDocument document;
    document.containers = {canvas.get(), other.get(), tools.get()};
    // The controller needs a document that reaches all three containers, or the click could not
    // clear the other two.
    desk.controller.setDocument(&document);
    select(blocks, {1, 2});
    select(others, {0});
    select(toolBlocks, {2});
    band(*canvas, pastTheEnd, {});
    EXPECT_EQ(indicesOfSelected(blocks), std::vector<int> {});
    EXPECT_EQ(indicesOfSelected(others), std::vector<int> {});
    EXPECT_EQ(indicesOfSelected(toolBlocks), std::vector<int> {});
    EXPECT_EQ(desk.window->firstResponder(), canvas.get());
    // The document is a local of this test and about to go, so the controller is given back the
    // one that belongs to the window.
    desk.controller.setDocument(&desk.document);
}

TEST_F(SelectionTest, AShiftOrCtrlClickDeselectsOnlyThatContainer)
{
    for (uint32_t flags : {ModifierFlag::Shift, ModifierFlag::Command}) {
        // Selects afresh in each round, since the click of the round before cleared the canvas.
        // The other canvas has to keep its block through both.
        select(blocks, {1, 2});
        select(others, {0});
        band(*canvas, pastTheEnd, {}, flags);
        EXPECT_EQ(indicesOfSelected(blocks), std::vector<int> {}) << flags;
        EXPECT_EQ(indicesOfSelected(others), std::vector<int> {0}) << flags;
    }
}

TEST_F(SelectionTest, TheSelectionFollowsTheBandAsItGrowsAndShrinks)
{
    select(others, {1});
    // The band reaches out to block 3 and comes back. At the release it spans x 30 to 85 and y 20
    // to 60: it covers block 0 (10 to 60) and block 1 (60 to 110) by their lowest 10 points, while
    // 2 and 3 are dropped again.
    band(*canvas, belowTheBlocks, {overBlock(1), overBlock(3), Point {overBlock(1).x, 60}});
    EXPECT_EQ(indicesOfSelected(blocks), (std::vector<int> {0, 1})) << "what the band touches at the release";
    EXPECT_FALSE(hasBand(*canvas)) << "the band goes with the release";
    EXPECT_EQ(indicesOfSelected(others), std::vector<int> {1}) << "another container's selection stays";
    EXPECT_EQ(canvas->blocks(), blocks) << "the band is no block";
}

TEST_F(SelectionTest, ABandThatTouchesNothingKeepsTheSelectionOnlyWhenExtending)
{
    // Shift or Command alone keeps blocks 2 and 3 selected. Option added to Shift, or Control
    // added to Command, makes the band behave as if no modifier were held.
    struct Case {
        char const* name;
        uint32_t flags;
        std::vector<int> expected;
    };
    // clang-format off
    Case const cases[] = {
        {"no modifier",         0,                                            {}},
        {"Shift",               ModifierFlag::Shift,                          {2, 3}},
        {"Command (Ctrl)",      ModifierFlag::Command,                        {2, 3}},
        {"Shift and Option",    ModifierFlag::Shift | ModifierFlag::Option,   {}},
        {"Command and Control", ModifierFlag::Command | ModifierFlag::Control, {}},
    };
    // clang-format on
    for (auto const& c : cases) {
        canvas->setAllBlocksSelected(false);
        select(blocks, {2, 3});
        // From x 500 to 560 there is no block, so what stays selected depends on the flags alone.
        band(*canvas, pastTheEnd, {Point {560, 120}}, c.flags);
        EXPECT_EQ(indicesOfSelected(blocks), c.expected) << c.name;
    }
}

TEST_F(SelectionTest, ACtrlDragTogglesWhatItTouchesAndGivesBackWhatItLeaves)
{
    select(blocks, {1, 2});
    // The band spans x 30 to 185 and touches blocks 0 to 3. Each is turned round: 0 and 3 go on, 1
    // and 2 go off.
    band(*canvas, belowTheBlocks, {overBlock(3)}, ModifierFlag::Command);
    EXPECT_EQ(indicesOfSelected(blocks), (std::vector<int> {0, 3})) << "from block 0 to 3, where 1 and 2 were selected";

    canvas->setAllBlocksSelected(false);
    select(blocks, {1, 2});
    band(*canvas, belowBlock(2), {overBlock(2)}, ModifierFlag::Command);
    EXPECT_EQ(indicesOfSelected(blocks), std::vector<int> {1}) << "over a selected block, it drops out";
    // Block 1 is still selected from the step before, so this restores the pair 1 and 2.
    select(blocks, {2});
    // Ends at y 30, below the blocks, which start at 50. With nothing touched any more, block 2
    // gets back the state it had before the band.
    band(*canvas, belowBlock(2), {overBlock(2), Point {overBlock(2).x, 30}}, ModifierFlag::Command);
    EXPECT_EQ(indicesOfSelected(blocks), (std::vector<int> {1, 2})) << "off it again, it is selected again";
}

TEST_F(SelectionTest, ShiftAloneFillsTheRunBetweenTheSelectionAndTheBandOnACanvas)
{
    // Shift must be the only flag for the gap to be filled: from 0 and 1 to a touched 5 it adds 2,
    // 3 and 4. Caps Lock or Command beside it leaves just the touched block added. With no
    // selection there is no run to extend, so 5 stands alone.
    struct Case {
        char const* name;
        std::vector<int> selected;
        int touched;
        uint32_t flags;
        std::vector<int> expected;
    };
    // clang-format off
    Case const cases[] = {
        {"Shift to the right",     {0, 1}, 5, ModifierFlag::Shift,                          {0, 1, 2, 3, 4, 5}},
        {"Shift to the left",      {5, 6}, 1, ModifierFlag::Shift,                          {1, 2, 3, 4, 5, 6}},
        {"Shift beside the run",   {0, 1}, 2, ModifierFlag::Shift,                          {0, 1, 2}},
        {"Command (Ctrl)",         {0, 1}, 5, ModifierFlag::Command,                        {0, 1, 5}},
        {"Shift with Caps Lock",   {0, 1}, 5, ModifierFlag::Shift | ModifierFlag::CapsLock, {0, 1, 5}},
        {"Shift with Command",     {0, 1}, 5, ModifierFlag::Shift | ModifierFlag::Command,  {0, 1, 5}},
        {"Shift with no selection", {},    5, ModifierFlag::Shift,                          {5}},
    };
    // clang-format on
    for (auto const& c : cases) {
        canvas->setAllBlocksSelected(false);
        select(blocks, c.selected);
        // The band runs from 30 to 35 within a block's column, five points wide, so it touches
        // that one block and no neighbour.
        band(*canvas, belowBlock(c.touched), {overBlock(c.touched)}, c.flags);
        EXPECT_EQ(indicesOfSelected(blocks), c.expected) << c.name;
    }
}

TEST_F(SelectionTest, AToolboxExtendsWithShiftButFillsNoGap)
{
    ASSERT_EQ(toolBlocks[0]->frame().minY(), toolBlocks[2]->frame().minY()) << "one row";
    select(toolBlocks, {0});
    // The press has to hit empty panel, so it goes 20 points past the maxY of the last block; on
    // the canvas the free strip lies at y 20, before the blocks begin at 50.
    Rect last = toolBlocks[2]->frame();
    Point below {last.midX() - 5, last.maxY() + 20};
    band(*tools, below, {Point {last.midX(), last.midY()}}, ModifierFlag::Shift);
    // The same drag on a canvas would take block 1 as well.
    EXPECT_EQ(indicesOfSelected(toolBlocks), (std::vector<int> {0, 2}));
}

TEST_F(SelectionTest, HeldNearTheEdgeOfItsScrollViewTheBandKeepsScrollingWithPeriodicEvents)
{
    auto wide = desk.addCanvas(Rect(10, 20, 300, 150));
    auto row = desk.fill(*wide, {50, 50, 50, 50, 50, 50, 50, 50});
    // 8 × 50 for the blocks and 10 at either end. The view shows 300 of these 420 points, which
    // leaves 120 to scroll.
    ASSERT_EQ(wide->frame().width(), 420);
    // The window takes ownership below; this pointer is kept to read the records and must not be
    // used after the host is replaced.
    auto* host = new PeriodicHost;
    desk.window->setHost(std::unique_ptr<platform::WindowHost>(host));
    auto& scrollView = *wide->superview()->superview();
    auto visibleX = [&] { return platform::enclosingScrollView(*wide)->documentVisibleRect().minX(); };

    // The pointer rests 10 points inside the right edge: each event scrolls 2 points, until the far end shows.
    platform::EventScript script(*desk.window);
    // The drag is given in the scroll view's coordinates, so the pointer rests while the canvas
    // moves beneath it.
    script.mouseDown(*wide, Point {20, 20}).mouseDragged(scrollView, Point {290, 75});
    // 120 points at 2 per event take 60 events; the other ten show that scrolling ends at the far
    // edge.
    for (int i = 0; i < 70; ++i)
        script.periodic();
    script.mouseUp(scrollView, Point {290, 75}).dispatch();
    EXPECT_EQ(visibleX(), 120) << "never past the far edge";
    ASSERT_EQ(host->started.size(), 1u);
    EXPECT_EQ(host->started[0], (std::pair<double, double> {0, 1.0 / 60}));
    EXPECT_EQ(host->stops, 1) << "stopped once the edge showed, and not again at the release";
    // With the canvas scrolled by 120, the pointer at 290 stands at 410 on it, the right end of
    // block 7.
    EXPECT_EQ(indicesOfSelected(row), (std::vector<int> {0, 1, 2, 3, 4, 5, 6, 7})) << "the band grew with it";

    // Back from the edge, scrolling stops; a release without periodic events running stops nothing.
    platform::scrollPoint(*wide, Point {0, 0});
    wide->setAllBlocksSelected(false);
    // Clears the records of the first band, so that the counts below belong to the second alone.
    host->started.clear();
    host->stops = 0;
    platform::EventScript(*desk.window)
        .mouseDown(*wide, Point {20, 20})
        .mouseDragged(scrollView, Point {290, 75})
        .periodic()
        .mouseDragged(scrollView, Point {150, 75})
        .periodic()
        .mouseUp(scrollView, Point {150, 75})
        .dispatch();
    // Two steps of 2 points; back at x 150 the pointer is far from the edge, and the periodic
    // event sent there moves nothing.
    EXPECT_EQ(visibleX(), 4);
    EXPECT_EQ(host->started.size(), 1u);
    EXPECT_EQ(host->stops, 1);
    // Scrolled by 4, the release at 150 falls at 154 on the canvas. That is inside block 2, from
    // 110 to 160, and short of block 3.
    EXPECT_EQ(indicesOfSelected(row), (std::vector<int> {0, 1, 2})) << "what the band spans at the release";
    desk.window->setHost(nullptr);
}
