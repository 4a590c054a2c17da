/*
 * Checks the state a block holds, how its changes undo and what a copy takes along.
 * BlockInDocumentTest puts a block into a workspace with a document, changes it inside
 * workspace.act(), and walks the undo stack back and forth; the plain BTBlockTest cases do without
 * a document and look at defaults, refusals, copies and the container chain. Undo is judged mainly
 * by what the block reports afterwards, and addBlock() clears the stack so that it starts out with
 * no step from the set-up.
 */
#include <gtest/gtest.h>

#include <regex>

#include "BlockTestSupport.h"
#include "blocks/BTBlock.h"
#include "platform/host/offscreen/ManualRunLoop.h"
#include "util/BTBlockException.h"

using platform::Rect;
using platform::Size;

namespace {

TEST(BTBlockTest, ANewBlockHasItsDefaults)
{
    auto block = BTBlock::make();
    EXPECT_EQ(block->frame(), Rect(0, 0, 50, 50));
    EXPECT_TRUE(block->isResizable());
    EXPECT_EQ(block->minWidth(), 20);
    EXPECT_EQ(block->position(), BTBlock::plusHalf);
    EXPECT_FALSE(block->flipped());
    EXPECT_FALSE(block->isSelected());
    EXPECT_FALSE(block->isHidden());
    EXPECT_EQ(block->opacity(), 1.0f);
    EXPECT_FALSE(block->color().has_value());
    EXPECT_EQ(block->helpAnchor(), "");
    EXPECT_TRUE(block->needsToUpdateCachedImage());
    EXPECT_FALSE(block->isFlipped()) << "its coordinates are not flipped";
}

TEST(BTBlockTest, AFrameOfItsOwnIsRefused)
{
    try {
        BTBlock::make(Rect(0, 0, 10, 10));
        FAIL() << "no exception";
    } catch (BTBlockException const& e) {
        EXPECT_STREQ(e.what(), "initWithFrame: is hidden. Use init instead.");
    }
}

TEST(BTBlockTest, DescriptionNamesKindAddressWidthAndHiddenFlag)
{
    auto block = DoubleSizeBlock::make();
    block->setHidden(true);
    char address[32];
    // The address differs from run to run, so the expected text is built from the block's own
    // pointer; %p needs a void*.
    std::snprintf(address, sizeof address, "%p", static_cast<void*>(block.get()));
    EXPECT_EQ(block->description(), "<DoubleSizeBlock: " + std::string(address) + " width=50.000000 hidden=1");
}

class BlockInDocumentTest : public testing::Test {
protected:
    std::shared_ptr<BTBlock> addBlock(std::shared_ptr<BTBlock> block)
    {
        workspace.container->addBlock(block);
        // Drops any step the adding recorded, so that canUndo() speaks of the test's own change.
        workspace.undo().removeAllActions();
        return block;
    }
    bool canUndo() { return workspace.undo().canUndo(); }

    Workspace workspace;
    // Declared after workspace because its initializer calls addBlock(), which uses it; members
    // are initialized in declaration order.
    std::shared_ptr<BTBlock> block = addBlock(BTBlock::make());
};

TEST_F(BlockInDocumentTest, WidthNeverGoesBelowTheMinimumAndTheSameWidthRecordsNothing)
{
    // 10 is below the minimum of 20, so the width becomes 20; undo still goes back to 50, as the
    // width did change.
    workspace.act([&] { block->setWidth(10); });
    EXPECT_EQ(block->width(), 20);
    workspace.undo().undo();
    EXPECT_EQ(block->width(), 50);
    workspace.undo().removeAllActions();
    workspace.act([&] { block->setWidth(50); });
    EXPECT_FALSE(canUndo());
}

// Undo lowers the minimum again before it asks for the old width, which the raised minimum would refuse.
TEST_F(BlockInDocumentTest, ARaisedMinimumWidensTheBlockAndUndoGivesBackBoth)
{
    struct Case {
        char const* name;
        float minWidth;
        float widthAfter;
    };
    // A minimum of 60 pushes the width of 50 up to 60, while 30 leaves it at 50.
    Case const cases[] = {
        {"above the width", 60, 60},
        {"below the width", 30, 50},
    };
    for (auto const& c : cases) {
        Workspace w;
        auto b = w.addBlocks(1)[0];
        w.act([&] { b->setMinWidth(c.minWidth); });
        EXPECT_EQ(b->width(), c.widthAfter) << c.name;
        w.undo().undo();
        EXPECT_EQ(b->width(), 50) << c.name;
        EXPECT_EQ(b->minWidth(), 20) << c.name;
        w.undo().redo();
        EXPECT_EQ(b->width(), c.widthAfter) << c.name;
        EXPECT_EQ(b->minWidth(), c.minWidth) << c.name;
        // The redo has to leave a full inverse behind, or this second undo would lose the old
        // width or the old minimum.
        w.undo().undo();
        EXPECT_EQ(b->width(), 50) << c.name << ": undone again after the redo";
    }
}

TEST_F(BlockInDocumentTest, BothHalvesIsRefusedToKindsWithoutDoubleSizeAndNothingChanges)
{
    // Moves away from the default first: a refused change that fell back to plusHalf would
    // otherwise go unnoticed.
    workspace.act([&] { block->setPosition(BTBlock::minusHalf); });
    workspace.undo().removeAllActions();
    // A refused position must not request a layout either, so the count is compared before and
    // after.
    int layouts = workspace.container->layoutRectRequests;
    try {
        workspace.act([&] { block->setPosition(BTBlock::bothHalves); });
        FAIL() << "no exception";
    } catch (BTBlockException const& e) {
        EXPECT_STREQ(e.what(), "couldn't set the position to both");
    }
    EXPECT_EQ(block->position(), BTBlock::minusHalf);
    EXPECT_EQ(block->frame().size, (Size {50, 50}));
    EXPECT_FALSE(canUndo());
    EXPECT_EQ(workspace.container->layoutRectRequests, layouts);
}

TEST_F(BlockInDocumentTest, PositionSetsTheHeightAndLaysOutOnlyWhenItChanges)
{
    auto doubleSize = addBlock(DoubleSizeBlock::make());
    int layouts = workspace.container->layoutRectRequests;
    workspace.act([&] { doubleSize->setPosition(BTBlock::plusHalf); });
    EXPECT_EQ(workspace.container->layoutRectRequests, layouts) << "the same position does nothing";
    EXPECT_FALSE(canUndo());
    workspace.act([&] { doubleSize->setPosition(BTBlock::bothHalves); });
    EXPECT_EQ(doubleSize->frame().size, (Size {50, 100}));
    EXPECT_GT(workspace.container->layoutRectRequests, layouts);
    workspace.act([&] { doubleSize->setPosition(BTBlock::minusHalf); });
    EXPECT_EQ(doubleSize->frame().size, (Size {50, 50}));
    workspace.undo().undo();
    EXPECT_EQ(doubleSize->position(), BTBlock::bothHalves);
    workspace.undo().undo();
    EXPECT_EQ(doubleSize->position(), BTBlock::plusHalf);
}

TEST_F(BlockInDocumentTest, UndoingAFlipRestoresItAndOffersTheFlipAsRedo)
{
    workspace.act([&] { block->setFlipped(true); });
    workspace.undo().undo();
    EXPECT_FALSE(block->flipped());
    ASSERT_TRUE(workspace.undo().canRedo());
    workspace.undo().redo();
    EXPECT_TRUE(block->flipped());
}

TEST_F(BlockInDocumentTest, RemovalUndoesBackToTheSameIndexAndTheDocumentKeepsTheBlockMeanwhile)
{
    // Added behind the block, which keeps index 0; undo has to put it back there and not at the
    // end.
    auto others = workspace.addBlocks(2);
    std::weak_ptr<BTBlock> removed = block;
    workspace.act([&] { block->removeFromSuperview(); });
    EXPECT_EQ(block->superview(), nullptr);
    EXPECT_TRUE(workspace.document.keeps(*block));
    // The test's own reference and the document's kept list are both let go, so that the block can
    // outlive this only through the undo action.
    block.reset();
    workspace.document.kept.clear();
    ASSERT_FALSE(removed.expired()) << "the undo action holds what it brings back";
    workspace.undo().undo();
    auto blocks = workspace.container->blocks();
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[0], removed.lock());
    EXPECT_EQ(blocks[0]->frame().origin.x, workspace.container->cornerWidth()) << "laid out again";
    workspace.undo().redo();
    EXPECT_EQ(workspace.container->blocks(), others);
}

TEST_F(BlockInDocumentTest, WidthChangedInAnAnimationUndoesToTheWidthItWasHeadingFor)
{
    platform::ManualRunLoop loop;
    workspace.act([&] { block->setFrameSize(Size {100, 50}, Animate::Yes); });
    // Three frames in, the width is still on its way from 50 to 100. The next undo step must hold
    // the target, 100, and not the width shown at that moment.
    loop.advanceFrames(3);
    workspace.act([&] { block->setWidth(30); });
    loop.advanceFrames(20);
    EXPECT_EQ(block->width(), 30);
    workspace.undo().undo();
    loop.advanceFrames(20);
    EXPECT_EQ(block->width(), 100);
}

// Asked for the width its animation leaves it with anyway, a block has nothing to undo: no empty step takes the redo.
TEST_F(BlockInDocumentTest, TheWidthAnAnimationEndsWithAnywayRecordsNothing)
{
    platform::ManualRunLoop loop;
    // Flipping and undoing leaves a redo waiting. Recording a new step would clear it, so
    // canRedo() at the end shows that setWidth(100) recorded none.
    workspace.act([&] { block->setFlipped(true); });
    workspace.undo().undo();
    block->setFrameSize(Size {100, 50}, Animate::Yes);
    loop.advanceFrames(3);
    workspace.act([&] { block->setWidth(100); });
    loop.advanceFrames(20);
    EXPECT_EQ(block->width(), 100);
    EXPECT_FALSE(canUndo());
    EXPECT_TRUE(workspace.undo().canRedo());
}

TEST(BTBlockTest, ABlockInNoWindowRecordsNothing)
{
    platform::UndoManager fallback;
    auto container = RowContainer::make();
    // The container has an undo manager but no window. The block must not take the container's, so
    // the four changes below leave it empty.
    container->setUndoManager(&fallback);
    auto block = DoubleSizeBlock::make();
    container->addBlock(block);
    fallback.removeAllActions();
    EXPECT_EQ(block->undoManager(), nullptr);
    platform::RunLoop::main().performCycle([&] {
        block->setWidth(80);
        block->setFlipped(true);
        block->setPosition(BTBlock::bothHalves);
        block->removeFromSuperview();
    });
    EXPECT_FALSE(fallback.canUndo());
}

TEST(BTBlockTest, ACopyTakesTheVisibleStateAndKeepsItsKindsMinimumWidth)
{
    auto source = DoubleSizeBlock::make();
    // The lowered minimum lets the source shrink to 12. The copy has the kind's minimum of 20
    // again, and its width is raised from 12 to match.
    source->setMinWidth(5);
    source->setWidth(12);
    source->setResizable(false);
    source->setPosition(BTBlock::bothHalves);
    source->setFlipped(true);
    source->setSelected(true);
    source->setColor(platform::Color::colorWithCalibratedRed(0.2, 0.4, 0.6, 1));
    source->setHelpAnchor("anchor");
    source->setOpacity(0.5f);
    source->setHidden(true);
    auto copy = source->copy();
    ASSERT_NE(dynamic_cast<DoubleSizeBlock*>(copy.get()), nullptr);
    EXPECT_EQ(copy->width(), 20) << "a source narrower than the kind's minimum gives a copy exactly that wide";
    EXPECT_EQ(copy->minWidth(), 20);
    EXPECT_FALSE(copy->isResizable());
    EXPECT_EQ(copy->position(), BTBlock::bothHalves);
    EXPECT_EQ(copy->frame().size.height, 100);
    EXPECT_TRUE(copy->flipped());
    EXPECT_TRUE(copy->isSelected());
    EXPECT_EQ(copy->color(), source->color());
    // The help anchor, opacity and hidden flag aren't copied; the copy has a new block's defaults.
    EXPECT_EQ(copy->helpAnchor(), "");
    EXPECT_EQ(copy->opacity(), 1.0f);
    EXPECT_FALSE(copy->isHidden());
    source->setWidth(70);
    EXPECT_EQ(source->copy()->width(), 70);
}

TEST(BTBlockTest, AKindThatDoesNotMakeItsOwnCopiesIsReported)
{
    // It doesn't override makeBlockOfSameKind(), so a copy would be of another kind; copy() throws
    // instead.
    class Forgetful : public BTBlock { };
    auto block = std::make_shared<Forgetful>();
    EXPECT_THROW(block->copy(), BTBlockException);
}

TEST(BTBlockTest, ContainerAndRootContainerWalkTheWholeChain)
{
    auto outer = RowContainer::make();
    auto plain = platform::View::make();
    auto inner = RowContainer::make();
    auto block = BTBlock::make();
    outer->addSubview(plain);
    plain->addSubview(inner);
    EXPECT_EQ(block->container(), nullptr);
    EXPECT_EQ(block->rootContainer(), nullptr);
    inner->addBlock(block);
    // container() stops at the nearest container, while rootContainer() goes on past the plain
    // view to the outermost one.
    EXPECT_EQ(block->container(), inner.get());
    EXPECT_EQ(block->rootContainer(), outer.get());
    // Adding the block elsewhere takes it out of inner, so its nearest container is now outer.
    outer->addSubview(block);
    EXPECT_EQ(block->container(), outer.get());
}

} // namespace
