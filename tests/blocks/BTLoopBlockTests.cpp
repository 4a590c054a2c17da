/*
 * Checks the loop block's count and the text field that shows it. Typed text goes through
 * controlTextDidChange(), which takes a new whole number from 1 to 1000 and otherwise writes the
 * current count back into the field. setLoopCount() is the way in for the program and has a wider
 * range. Undo, redo and copying have to carry the count and the field's text together.
 */
#include <gtest/gtest.h>

#include "CanvasWorkspace.h"
#include "blocks/BTLoopBlock.h"
#include "platform/controls/TextField.h"
#include "platform/event/Event.h"
#include "platform/host/offscreen/EventScript.h"
#include "platform/resources/LocalizedStrings.h"

using platform::Point;
using platform::Rect;

TEST(BTLoopBlockTest, ANewBlockShowsItsCountOfTwoAtTheTopOfItsStrip)
{
    auto loop = BTLoopBlock::make();
    auto& field = loop->loopCountField();
    EXPECT_EQ(loop->loopCount(), 2u);
    EXPECT_EQ(field.stringValue(), "2");
    EXPECT_EQ(field.font().pointSize(), 10);
    EXPECT_EQ(field.alignment(), platform::TextAlignment::Right);
    auto size = field.frame().size;
    // Centred in the 40 wide strip and 5 below the top of the block: a field 30 wide would start
    // at x 5.
    EXPECT_EQ(field.frame().origin, (Point {(40 - size.width) * 0.5f, 50 - size.height - 5}));
    auto help = loop->subviews().back();
    EXPECT_EQ(help->frame().origin, (Point {(40 - help->frame().width()) * 0.5f, 0}));
    EXPECT_EQ(loop->helpAnchor(), "Loop Block Help");
}

TEST(BTLoopBlockTest, AnEditTakesAWholeNumberFromOneToAThousandAndPutsTheCountBackForAnythingElse)
{
    // Leading spaces and signs are refused, although common number parsers take them. 007 is a new
    // count and stays as typed, while 02 names the count the block already has, so nothing is
    // recorded and the field goes back to 2.
    struct Case {
        char const* typed;
        uint32_t count;
        char const* shown;
        bool recorded;
    };
    // clang-format off
    Case const cases[] = {
        {"5",          5,    "5",    true},
        {"1",          1,    "1",    true},
        {"1000",       1000, "1000", true},
        {"007",        7,    "007",  true},
        {"1001",       2,    "2",    false},
        {"",           2,    "2",    false},
        {"0",          2,    "2",    false},
        {"-3",         2,    "2",    false},
        {"2.5",        2,    "2",    false},
        {"abc",        2,    "2",    false},
        {"3x",         2,    "2",    false},
        {" 5",         2,    "2",    false},
        {"+5",         2,    "2",    false},
        {"02",         2,    "2",    false},
        {"4294967298", 2,    "2",    false},
    };
    // clang-format on
    for (auto const& c : cases) {
        CanvasWorkspace w;
        auto loop = w.add(BTLoopBlock::make());
        auto& field = loop->loopCountField();
        w.act([&] {
            field.setStringValue(c.typed);
            loop->controlTextDidChange(field);
        });
        EXPECT_EQ(loop->loopCount(), c.count) << c.typed;
        EXPECT_EQ(field.stringValue(), c.shown) << c.typed;
        EXPECT_EQ(w.undo().canUndo(), c.recorded) << c.typed;
    }
}

TEST(BTLoopBlockTest, EachTypedChangeIsOneStepThatUndoAndRedoShowInTheField)
{
    CanvasWorkspace w;
    auto loop = w.add(BTLoopBlock::make());
    auto& field = loop->loopCountField();
    // Typing over the selected text gives 1, then 10; the point is refused and 10 put back; the
    // first delete gives 1 again and the second an empty text, which is refused. That makes three
    // steps: 2 to 1, 1 to 10 and 10 to 1.
    platform::EventScript(*w.window)
        .click(field, Point {2, 5})
        .keyDown("a", 0, platform::ModifierFlag::Command)
        .keyDown("1")
        .keyDown("0")
        .keyDown(".")
        .keyDown("", platform::KeyCode::Delete)
        .keyDown("", platform::KeyCode::Delete)
        .dispatch();
    EXPECT_EQ(loop->loopCount(), 1u);
    EXPECT_EQ(field.stringValue(), "1") << "the emptied field shows the count again at once";
    EXPECT_EQ(w.undo().undoActionName(), platform::localizedString("BTChangeLoopCountUndoActionName"));
    w.undo().undo();
    EXPECT_EQ(loop->loopCount(), 10u) << "the refused point recorded nothing";
    EXPECT_EQ(field.stringValue(), "10");
    w.undo().undo();
    w.undo().undo();
    EXPECT_EQ(loop->loopCount(), 2u);
    EXPECT_EQ(field.stringValue(), "2");
    EXPECT_FALSE(w.undo().canUndo());
    w.undo().redo();
    EXPECT_EQ(loop->loopCount(), 1u);
    EXPECT_EQ(field.stringValue(), "1");
}

TEST(BTLoopBlockTest, TheProgramMaySetAnyCountButZero)
{
    auto loop = BTLoopBlock::make();
    loop->setLoopCount(5000);
    EXPECT_EQ(loop->loopCount(), 5000u);
    EXPECT_EQ(loop->loopCountField().stringValue(), "5000");
    // Zero is ignored, not raised to 1: the count stays at 5000.
    loop->setLoopCount(0);
    EXPECT_EQ(loop->loopCount(), 5000u);
    // The largest uint32_t, which the field has to show without a sign.
    loop->setLoopCount(4294967295u);
    EXPECT_EQ(loop->loopCountField().stringValue(), "4294967295");
    auto copy = std::dynamic_pointer_cast<BTLoopBlock>(loop->copy());
    EXPECT_EQ(copy->loopCount(), 4294967295u);
    EXPECT_EQ(copy->loopCountField().stringValue(), "4294967295");
}

TEST(BTLoopBlockTest, InBothHalvesTheFieldStaysAtTheTopAndTheHelpButtonAtTheBottom)
{
    CanvasWorkspace w;
    auto loop = w.add(BTLoopBlock::make());
    auto help = loop->subviews().back();
    auto helpOrigin = help->frame().origin;
    loop->setPosition(BTBlock::bothHalves);
    auto const& field = loop->loopCountField();
    // The field's top edge moves with the top of the block, from 45 to 95, while the help button
    // keeps its distance from the bottom.
    EXPECT_EQ(field.frame().maxY(), 100 - 5);
    EXPECT_EQ(help->frame().origin, helpOrigin);
}
