/*
 * Checks deletion by keyboard: a key press opens a confirmation sheet on the window, and the
 * answer decides whether the selected blocks go. The fixture's press() sends a key to the window,
 * sheet() returns the alert attached to it, and settle() lets the animations end. The key goes to
 * the first responder, or to the sheet while one is up, so tests choose the container with
 * makeFirstResponder() before they press. Results are read from the block lists, the recorded
 * steps and the frames.
 */
#include <gtest/gtest.h>

#include "DragTestSupport.h"
#include "blocks/BlockList.h"
#include "platform/controls/Button.h"
#include "platform/host/offscreen/ManualRunLoop.h"
#include "platform/panels/AlertPanel.h"
#include "platform/panels/AlertSheet.h"

using platform::AlertSheet;
using platform::Point;
using platform::Rect;
using platform::Size;
namespace KeyCode = platform::KeyCode;
namespace ModifierFlag = platform::ModifierFlag;

namespace {

// A canvas that counts the keys that reach it.
class KeyCountingCanvas : public BTWaveCanvas {
public:
    using BTWaveCanvas::BTWaveCanvas;
    // Counts before passing the key on, so a key that opens the sheet is counted too.
    void keyDown(platform::Event const& event) override
    {
        ++keys;
        BTWaveCanvas::keyDown(event);
    }
    int keys = 0;
};

struct Key {
    char const* name;
    std::string characters;
    uint16_t code;
    uint32_t flags = 0;
};
// The key code ForwardDelete belongs to the Delete key, and the code named Delete to BackSpace.
Key const deleteKey {"Delete", "\xef\x9c\xa8", KeyCode::ForwardDelete};
Key const backSpace {"BackSpace", "\x7f", KeyCode::Delete};
Key const returnKey {"Return", "\r", KeyCode::Return};
Key const escape {"Escape", "\x1b", KeyCode::Escape};

// A document window with a canvas of five blocks 50 wide (blocks 1 and 3 selected, the canvas has the keys), a
// toolbox that hands out copies and the toolbox of kept sounds, two blocks each, all selected.
class DeletionTest : public testing::Test {
protected:
    // The toolboxes get a selection as well, so when a key does nothing there, an empty selection
    // is not the reason. Only the first responder should act on a key.
    DeletionTest()
    {
        blocklist::setSelected({blocks[1], blocks[3]}, true);
        blocklist::setSelected(toolBlocks, true);
        blocklist::setSelected(keptBlocks, true);
        desk.window->makeFirstResponder(canvas.get());
    }
    void press(Key const& key)
    {
        platform::EventScript(*desk.window).keyDown(key.characters, key.code, key.flags).dispatch();
    }
    // Null when no sheet is attached or when the attached one is not an alert.
    AlertSheet* sheet() const { return dynamic_cast<AlertSheet*>(platform::Sheet::attachedTo(*desk.window)); }
    void settle() { loop.advanceFrames(20); }

    platform::ManualRunLoop loop;
    DocumentWindow desk {Point {0, 0}};
    std::shared_ptr<ProbedCanvas> canvas = desk.addCanvas(Rect(10, 400, 600, 150));
    std::shared_ptr<BTToolbox> tools = desk.addToolbox(Rect(650, 300, 300, 290), true);
    std::shared_ptr<BTToolbox> kept = desk.addToolbox(Rect(650, 10, 300, 280), false);
    BlockList blocks = desk.fill(*canvas, {50, 50, 50, 50, 50});
    BlockList toolBlocks = desk.fill(*tools, {50, 50});
    BlockList keptBlocks = desk.fill(*kept, {50, 50});
};

} // namespace

TEST_F(DeletionTest, DeleteOrBackSpaceAsksFirstAndTheDefaultButtonDeletesWhatIsSelectedThenAsOneStep)
{
    // The second round relies on the first leaving things as it found them: undo brings the blocks
    // back still selected, and block 4 is deselected at the end.
    for (auto const& key : {deleteKey, backSpace}) {
        int steps = desk.stepsRecorded;
        press(key);
        ASSERT_TRUE(sheet()) << key.name;
        auto& panel = sheet()->alertPanel();
        EXPECT_EQ(panel.messageText(), "Delete the selected blocks?");
        EXPECT_EQ(sheet()->button(0).title(), "Delete");
        EXPECT_EQ(sheet()->button(1).title(), "Cancel");
        EXPECT_EQ(panel.buttons().size(), 2u);
        EXPECT_EQ(canvas->blocks(), blocks) << key.name << ": nothing goes before the answer";

        // The selection grows while the sheet is up. What counts is the selection at the answer,
        // so block 4 goes along with 1 and 3.
        blocks[4]->setSelected(true);
        press(returnKey);
        EXPECT_EQ(sheet(), nullptr);
        EXPECT_EQ(canvas->blocks(), (BlockList {blocks[0], blocks[2]})) << key.name << ": those selected at the answer";
        EXPECT_TRUE(desk.document.keeps(*blocks[1]) && desk.document.keeps(*blocks[4])) << key.name;
        EXPECT_EQ(desk.stepsRecorded, steps + 1) << key.name;
        EXPECT_EQ(desk.undo().undoActionName(), "Delete") << key.name;

        desk.undo().undo();
        EXPECT_EQ(canvas->blocks(), blocks) << key.name << ": back at their places";
        settle();
        // Four blocks of 50 stand before it: 10 + 4 × 50 = 210. The list was right straight after
        // undo, but the frame needs the animation to end.
        EXPECT_EQ(blocks[4]->frame(), Rect(210, 50, 50, 50)) << key.name;
        desk.undo().redo();
        EXPECT_EQ(canvas->blocks(), (BlockList {blocks[0], blocks[2]})) << key.name;
        desk.undo().undo();
        blocks[4]->setSelected(false);
        EXPECT_EQ(desk.window->firstResponder(), canvas.get()) << key.name << ": the canvas has the keys again";
    }
}

TEST_F(DeletionTest, TheOtherButtonOrEscapeKeepsTheBlocksAndRecordsNothing)
{
    for (bool withEscape : {true, false}) {
        int steps = desk.stepsRecorded;
        press(backSpace);
        ASSERT_TRUE(sheet());
        if (withEscape) {
            press(escape);
        } else {
            auto& cancel = sheet()->button(1);
            // The click is 10 points into the Cancel button itself.
            platform::EventScript(*desk.window).click(cancel, Point {10, 10}).dispatch();
        }
        EXPECT_EQ(sheet(), nullptr) << withEscape;
        EXPECT_EQ(canvas->blocks(), blocks) << withEscape;
        EXPECT_EQ(desk.stepsRecorded, steps) << withEscape;
    }
}

TEST_F(DeletionTest, KeysWhileTheSheetIsUpGoToTheSheetAndOpenNoSecondOne)
{
    // Starts without width in a scroll view of its own; the fixture's canvas cannot count keys.
    auto counting = std::make_shared<KeyCountingCanvas>(Rect(0, 0, 0, 150));
    auto scrollView = platform::ScrollView::make(Rect(10, 200, 600, 150));
    desk.window->contentView()->addSubview(scrollView);
    scrollView->setDocumentView(counting);
    auto row = desk.fill(*counting, {50, 50});
    row[1]->setSelected(true);
    desk.window->makeFirstResponder(counting.get());

    press(deleteKey);
    auto* first = sheet();
    ASSERT_TRUE(first);
    for (auto const& key : {deleteKey, backSpace, Key {"a letter", "x", 0}, Key {"Tab", "\t", KeyCode::Tab}})
        press(key);
    EXPECT_EQ(sheet(), first) << "the same sheet, and no other";
    // Only the key that opened the sheet reached the canvas; the four sent after it did not.
    EXPECT_EQ(counting->keys, 1) << "the keys went to the sheet";
    press(escape);
    EXPECT_EQ(counting->blocks(), row);

    press(backSpace);
    press(returnKey);
    EXPECT_EQ(counting->blocks(), (BlockList {row[0]}));
    // BackSpace makes it two, which also shows that the canvas had the keys again after Escape.
    // Return went to the sheet.
    EXPECT_EQ(counting->keys, 2);
}

TEST_F(DeletionTest, OnlyDeleteOrBackSpaceWhereBlocksMayBeMovedOutOpensTheSheet)
{
    struct Case {
        char const* name;
        BTBlockContainer* responder;
        Key key;
        bool opens;
    };
    // clang-format off
    Case const cases[] = {
        {"a toolbox that hands out copies", tools.get(),  deleteKey, false},
        {"the toolbox of kept sounds",      kept.get(),   deleteKey, true},
        {"a letter",                        canvas.get(), Key {"x", "x", 0}, false},
        {"Ctrl+BackSpace",                  canvas.get(), Key {"Ctrl+BackSpace", "\x7f", KeyCode::Delete, ModifierFlag::Command}, false},
        {"Alt+Delete",                      canvas.get(), Key {"Alt+Delete", "\x7f", KeyCode::ForwardDelete, ModifierFlag::Option}, false},
        {"Shift+Delete",                    canvas.get(), Key {"Shift+Delete", "\x7f", KeyCode::ForwardDelete, ModifierFlag::Shift}, true},
    };
    // clang-format on
    for (auto const& c : cases) {
        desk.window->makeFirstResponder(c.responder);
        press(c.key);
        EXPECT_EQ(sheet() != nullptr, c.opens) << c.name;
        // A sheet left open would take the key of the next case.
        if (sheet())
            press(escape);
    }
    // Delete did open the sheet for the other containers, so here the empty selection alone keeps
    // it shut.
    canvas->setAllBlocksSelected(false);
    desk.window->makeFirstResponder(canvas.get());
    press(deleteKey);
    EXPECT_EQ(sheet(), nullptr) << "nothing selected";
}

TEST_F(DeletionTest, DeletingWhileBlocksAreMovingLeavesNoBlockHalfWay)
{
    auto narrow = desk.addCanvas(Rect(10, 200, 100, 150));
    auto row = desk.fill(*narrow, {50, 50, 50, 50, 50});
    desk.window->makeFirstResponder(narrow.get());
    row[0]->setFrameSize(Size {150, 50}, Animate::Yes);
    // Five frames in, row[0] is still growing and the blocks after it are still being pushed
    // along, so the deletion meets blocks in motion.
    loop.advanceFrames(5);
    ASSERT_TRUE(row[0]->inAnimation() && row[2]->inAnimation());
    blocklist::setSelected({row[0], row[2]}, true);
    press(deleteKey);
    press(returnKey);
    settle();
    EXPECT_EQ(narrow->blocks(), (BlockList {row[1], row[3], row[4]}));
    for (auto const& block : {row[1], row[3], row[4]})
        EXPECT_EQ(block->frame().size, (Size {50, 50}));
    // What is left closes up: row[1] at 10, row[3] at 60 and row[4] at 110. With a margin of 10
    // after 160 the canvas is 170 wide.
    EXPECT_EQ(row[4]->frame().minX(), 110);
    EXPECT_EQ(narrow->frame().width(), 170) << "the canvas ends at the size of what is left";
    EXPECT_EQ(row[0]->frame().width(), 150) << "the deleted block took the width it was growing to";

    desk.undo().undo();
    settle();
    EXPECT_EQ(narrow->blocks(), row);
    EXPECT_EQ(row[0]->frame(), Rect(10, 50, 150, 50));
    // Undo restores the row with row[0] at its full 150, not the width it had when deleted: 10 +
    // 150 + 3 × 50 = 310, and 310 + 50 + 10 = 370 for the canvas.
    EXPECT_EQ(row[4]->frame(), Rect(310, 50, 50, 50));
    EXPECT_EQ(narrow->frame().width(), 370);
}
