/*
 * Drags blocks onto the trash and checks what is removed, which cursor shows and whether the sound
 * plays. The fixture joins a manual run loop, a test audio output and a cursor recorder to a
 * window with canvas, toolbox and trash. Most tests send a block through a list of stops with
 * dragBlock, call settle to give the run loop its frames, and only then look at the results. The
 * last test calls the dragging methods of the trash itself, with DraggingInfo objects made by
 * hand.
 */
#include <gtest/gtest.h>

#include "DragTestSupport.h"
#include "blocks/BTSineBlock.h"
#include "containers/BTTrashView.h"
#include "platform/audio/Sound.h"
#include "platform/audio/TestAudioOutput.h"
#include "platform/drag/DraggingInfo.h"
#include "platform/host/offscreen/ManualRunLoop.h"
#include "platform/view/CursorHost.h"

using platform::Cursor;
using platform::Point;
using platform::Rect;
namespace DragOperation = platform::DragOperation;
namespace ModifierFlag = platform::ModifierFlag;

namespace {

struct CursorRecorder : platform::CursorHost {
    // Shapes are kept in the order of the changes, so a test compares the whole sequence and a
    // superfluous change shows up too.
    void cursorDidChange(Cursor const& cursor) override { shown.push_back(cursor.shape()); }
    std::vector<Cursor::Shape> shown;
};

// A document window with a canvas of three blocks, a toolbox that hands out copies with two and the trash; the
// cursor is the I-beam to begin with, and sounds play into the test device.
class TrashTest : public testing::Test {
protected:
    TrashTest()
    {
        desk.window->contentView()->addSubview(trash);
        // Set before the recorder is attached, so that shown starts empty and holds just what the
        // drags do.
        Cursor::IBeamCursor().set();
        Cursor::setHost(&cursors);
    }
    // The host is a member of this fixture. The destructor body runs before the members are
    // destroyed, so no later cursor change reaches a dead recorder.
    ~TrashTest() override { Cursor::setHost(nullptr); }
    void settle() { loop.advanceFrames(20); }
    Stop overTheTrash(uint32_t flags = 0) const { return Stop {trash.get(), Point {32, 32}, flags}; }

    platform::ManualRunLoop loop;
    platform::TestAudioOutput output;
    CursorRecorder cursors;
    // The canvas and the toolbox are built from desk in their initialisers, and the block lists
    // from those in turn, so the order of declaration must stay.
    DocumentWindow desk {Point {0, 0}};
    std::shared_ptr<ProbedCanvas> canvas = desk.addCanvas(Rect(10, 400, 600, 150));
    std::shared_ptr<BTToolbox> tools = desk.addToolbox(Rect(650, 200, 300, 390), true);
    std::shared_ptr<BTTrashView> trash = BTTrashView::make(Rect(880, 40, 64, 64));
    BlockList blocks = desk.fill(*canvas, {50, 60, 70});
    BlockList toolBlocks = desk.fill<BTSineBlock>(*tools, {50, 50});
};

} // namespace

TEST_F(TrashTest, ADropRemovesTheDraggedBlocksAndSoundsAndOneUndoPutsThemBack)
{
    blocks[0]->setSelected(true);
    blocks[2]->setSelected(true);
    // Only block 2 is taken hold of, but block 0 is selected as well and goes with it; block 1
    // stays.
    dragBlock(*blocks[2], {Stop {canvas.get(), Point {300, 75}}, overTheTrash()});
    settle();
    EXPECT_EQ(canvas->blocks(), (BlockList {blocks[1]}));
    EXPECT_TRUE(desk.document.keeps(*blocks[0]) && desk.document.keeps(*blocks[2]));
    EXPECT_EQ(desk.stepsRecorded, 1);
    EXPECT_EQ(desk.undo().undoActionName(), "Delete");
    EXPECT_EQ(cursors.shown, (std::vector<Cursor::Shape> {Cursor::Shape::DisappearingItem, Cursor::Shape::IBeam}));

    ASSERT_TRUE(output.isPlaying()) << "the sound of the trash";
    // std::equal reads as many samples from expected as a channel holds, so the sound must be at
    // least as long as the part pulled.
    auto expected = platform::Sound::soundNamed(BTTrashView::soundName)->samples();
    auto request = output.pull(256);
    ASSERT_TRUE(request);
    for (auto const& channel : request->channels)
        EXPECT_TRUE(std::equal(channel.begin(), channel.end(), expected.begin()));

    desk.undo().undo();
    settle();
    EXPECT_EQ(canvas->blocks(), blocks) << "each back at its place";
    // x is the margin 10 plus the widths 50 and 60 of the blocks before it, y is (150 - 50) / 2.
    EXPECT_EQ(blocks[2]->frame(), Rect(120, 50, 70, 50));
}

TEST_F(TrashTest, BlocksOfAToolboxThatHandsOutCopiesAndCopyingDragsAreRefused)
{
    struct Case {
        char const* name;
        BTBlock* block;
        uint32_t flags;
    };
    // clang-format off
    Case const cases[] = {
        {"a toolbox block",  toolBlocks[0].get(), 0},
        {"Option (Alt)",     blocks[1].get(),     ModifierFlag::Option},
        {"Command (Ctrl)",   blocks[1].get(),     ModifierFlag::Command},
    };
    // clang-format on
    for (auto const& c : cases) {
        // The cases share one fixture, so a step, a cursor change or a lost block from one case
        // would still show in the next.
        dragBlock(*c.block, {overTheTrash(c.flags), overTheTrash(c.flags)});
        settle();
        EXPECT_EQ(canvas->blocks(), blocks) << c.name;
        EXPECT_EQ(tools->blocks(), toolBlocks) << c.name;
        EXPECT_EQ(desk.stepsRecorded, 0) << c.name;
        EXPECT_FALSE(output.isPlaying()) << c.name;
        EXPECT_TRUE(cursors.shown.empty()) << c.name << ": the cursor is left alone";
    }
}

TEST_F(TrashTest, ADragThatPassesOverTheTrashGetsItsCursorBackWhenItLeaves)
{
    // The last stop lies outside the canvas, the toolbox and the trash, so the release finds none
    // of them under the pointer.
    dragBlock(*blocks[0], {overTheTrash(), Stop {desk.window->contentView(), Point {800, 20}}});
    settle();
    EXPECT_EQ(cursors.shown, (std::vector<Cursor::Shape> {Cursor::Shape::DisappearingItem, Cursor::Shape::IBeam}));
    EXPECT_EQ(canvas->blocks(), blocks);
    EXPECT_FALSE(output.isPlaying());
}

TEST_F(TrashTest, ATrashThatGoesAwayUnderADragGivesTheCursorBackAndOneToldDirectlyDeletesOnlyWhatMayBe)
{
    // The source offers both Move and Delete; the trash has to pick Delete alone.
    platform::DraggingInfo deleting(
        *blocks[0], Point {}, DragOperation::Move | DragOperation::Delete, BTBlock::pasteboardType);
    EXPECT_EQ(trash->draggingEntered(deleting), DragOperation::Delete);
    EXPECT_EQ(Cursor::currentCursor(), Cursor::disappearingItemCursor());
    // The drag has neither ended nor left the trash at this point, so the view's going away is
    // what has to restore the I-beam.
    trash->removeFromSuperview();
    trash.reset();
    EXPECT_EQ(Cursor::currentCursor(), Cursor::IBeamCursor());

    BTTrashView other;
    platform::DraggingInfo copying(*blocks[0], Point {}, DragOperation::Copy, BTBlock::pasteboardType);
    EXPECT_EQ(other.draggingEntered(copying), DragOperation::None);
    EXPECT_FALSE(other.performDragOperation(copying));
    EXPECT_FALSE(other.performDragOperation(deleting)) << "a block that is not being dragged carries nothing";
    EXPECT_EQ(canvas->blocks(), blocks);
}
