/*
 * Checks the alert sheet that the framework draws inside a window: where it sits, which keys and
 * clicks answer it, and that nothing gets past it to the view or document behind. The fixture's
 * listener records the input that reaches it and answers records the button indexes, so a test
 * sends events through the window and then compares the two lists. While a sheet is attached it is
 * the first responder; once it is answered the listener gets the keys back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/controls/Button.h"
#include "platform/document/Document.h"
#include "platform/document/WindowController.h"
#include "platform/graphics/BitmapImageRep.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/ViewRenderer.h"
#include "platform/host/offscreen/EventScript.h"
#include "platform/panels/Alert.h"
#include "platform/panels/AlertPanel.h"
#include "platform/panels/AlertSheet.h"
#include "platform/undo/UndoManager.h"
#include "platform/view/Window.h"

using namespace platform;

namespace {

// A view that takes the keys and tells what reached it.
class Listener : public View {
public:
    using View::View;
    // Needed for makeFirstResponder() in the fixture to give this view the keys.
    bool acceptsFirstResponder() const override { return true; }
    void keyDown(Event const& event) override { heard.push_back(event.characters()); }
    void mouseDown(Event const&) override { heard.push_back("click"); }
    std::vector<std::string> heard;
};

// A document window, 600 × 400, filled by a listener that has the keys; the document has a step to undo.
struct SheetWindow : ::testing::Test {
    std::shared_ptr<Window> window = Window::make(Rect(0, 0, 600, 400));
    WindowController controller {window};
    Document document;
    std::shared_ptr<Listener> listener = std::make_shared<Listener>(Rect(0, 0, 600, 400));
    std::vector<int> answers;

    SheetWindow()
    {
        window->setContentView(View::make());
        window->contentView()->addSubview(listener);
        controller.setDocument(&document);
        window->makeFirstResponder(listener.get());
        // The action does nothing; it only makes the undo manager report a step, so that Undo is
        // enabled until a sheet covers the window.
        document.undoManager().registerUndo(this, [] {});
    }
    // Members are destroyed in reverse order, the document before the controller, so the
    // controller must let go of its plain pointer first.
    ~SheetWindow() override { controller.setDocument(nullptr); }

    // Gives an empty pointer when the window already has a sheet, which the tests use to check
    // that a second one is turned down.
    std::shared_ptr<AlertSheet> begin(std::vector<std::string> const& buttons = {"Delete", "Cancel"})
    {
        auto alert = Alert::make();
        alert->setMessageText("Delete the selected blocks?");
        alert->setInformativeText("They can be brought back with Undo.");
        for (auto const& title : buttons)
            alert->addButtonWithTitle(title);
        return AlertSheet::beginAlertSheet(*alert, *window, [this](int index) { answers.push_back(index); });
    }
    // Null when no sheet is attached, and also when the attached one is not an alert sheet.
    AlertSheet* shown() const { return dynamic_cast<AlertSheet*>(Sheet::attachedTo(*window)); }
    void key(std::string characters, uint16_t code, uint32_t flags = 0)
    {
        EventScript(*window).keyDown(std::move(characters), code, flags).dispatch();
    }
};

} // namespace

TEST_F(SheetWindow, ComesDownAtTheTopInTheMiddleWithTheDefaultButtonRightmostAndTakesTheKeys)
{
    auto sheet = begin();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(Sheet::attachedTo(*window), sheet.get());
    EXPECT_EQ(sheet->frame(), window->contentView()->bounds()) << "it covers the content";
    Rect panel = sheet->panel().frame();
    // The y axis points up, so the window's top edge is at its height, 400; the middle of its 600
    // width is 300.
    EXPECT_EQ(panel.maxY(), 400);
    EXPECT_EQ(panel.midX(), 300);
    // The left edge of button 0 lies beyond the right edge of button 1: the default button is the
    // rightmost although it was added first.
    EXPECT_GT(sheet->button(0).frame().minX(), sheet->button(1).frame().maxX());
    EXPECT_EQ(sheet->button(0).title(), "Delete");
    EXPECT_EQ(window->firstResponder(), sheet.get());

    EXPECT_FALSE(begin()) << "one sheet at a time";
    EXPECT_EQ(Sheet::attachedTo(*window), sheet.get());
}

TEST_F(SheetWindow, AnAlertBegunAsASheetIsTheFrameworksOwnAndAWindowShowsOneAtATime)
{
    auto alert = Alert::make();
    alert->setMessageText("Nothing to say");
    alert->beginSheet(*window, [this](int index) { answers.push_back(index); });
    ASSERT_TRUE(shown());
    EXPECT_EQ(shown()->alertPanel().messageText(), "Nothing to say");
    EXPECT_EQ(shown()->button(0).title(), "OK") << "an alert always has a button";
    auto* first = shown();

    // This alert would answer -1, so an entry from it could not be mistaken for the first alert's
    // 0.
    Alert::make()->beginSheet(*window, [this](int) { answers.push_back(-1); });
    EXPECT_EQ(shown(), first) << "no second sheet";
    key("\r", KeyCode::Return);
    EXPECT_EQ(answers, std::vector<int> {0}) << "only the first is answered";
    EXPECT_EQ(shown(), nullptr);
}

TEST_F(SheetWindow, ReturnPressesTheDefaultButtonAndEscapeTheOtherWhileOtherKeysGoNowhere)
{
    struct Case {
        char const* name;
        std::vector<std::string> buttons;
        std::string characters;
        uint16_t keyCode;
        uint32_t flags;
        // An empty list means that the key answers nothing and the sheet stays up. Return gives 0;
        // Escape gives 1 of two buttons and 2 of three, but does nothing when there is a single
        // button.
        std::vector<int> expected;
    };
    // clang-format off
    Case const cases[] = {
        {"Return",                 {"Delete", "Cancel"}, "\r",   KeyCode::Return,        0,                     {0}},
        {"Escape",                 {"Delete", "Cancel"}, "\x1b", KeyCode::Escape,        0,                     {1}},
        {"Escape of three",        {"Save", "Don't", "Cancel"}, "\x1b", KeyCode::Escape, 0,                     {2}},
        {"Escape of a lone button", {"OK"},              "\x1b", KeyCode::Escape,        0,                     {}},
        {"a second Delete",        {"Delete", "Cancel"}, "\x7f", KeyCode::Delete,        0,                     {}},
        {"a letter",               {"Delete", "Cancel"}, "x",    0,                      0,                     {}},
        {"Tab",                    {"Delete", "Cancel"}, "\t",   KeyCode::Tab,           0,                     {}},
        {"Ctrl+Return",            {"Delete", "Cancel"}, "\r",   KeyCode::Return,        ModifierFlag::Command, {}},
    };
    // clang-format on
    for (auto const& c : cases) {
        answers.clear();
        auto sheet = begin(c.buttons);
        ASSERT_TRUE(sheet) << c.name;
        key(c.characters, c.keyCode, c.flags);
        EXPECT_EQ(answers, c.expected) << c.name;
        // The sheet has to be gone exactly when an answer was expected, so the two sides are
        // compared as truth values.
        EXPECT_EQ(Sheet::attachedTo(*window) == nullptr, !c.expected.empty()) << c.name << ": gone once answered";
        EXPECT_TRUE(listener->heard.empty()) << c.name << ": nothing reaches the view behind";
        // Takes down the sheet of a case that was not answered; otherwise the next begin() would
        // be refused. It also runs for sheets that have already gone.
        sheet->endSheet();
    }
}

TEST_F(SheetWindow, OnceAnsweredTheKeysGoBackToWhoHadThem)
{
    begin();
    key("\r", KeyCode::Return);
    EXPECT_EQ(answers, (std::vector<int> {0}));
    key("x", 0);
    EXPECT_EQ(listener->heard, (std::vector<std::string> {"x"}));
    EXPECT_EQ(window->firstResponder(), listener.get());
}

TEST_F(SheetWindow, AButtonClickAnswersItsIndexAndAClickBesideThePanelReachesNothing)
{
    auto sheet = begin();
    // The point lies over the listener but beside the panel. The sheet covers the whole content,
    // so it receives the click, and neither the listener nor a button hears of it.
    EventScript(*window).click(*listener, Point {20, 20}).dispatch();
    EXPECT_TRUE(listener->heard.empty());
    EXPECT_TRUE(answers.empty());
    auto& cancel = sheet->button(1);
    EventScript(*window).click(cancel, Point {cancel.bounds().midX(), cancel.bounds().midY()}).dispatch();
    EXPECT_EQ(answers, (std::vector<int> {1}));
    EXPECT_EQ(Sheet::attachedTo(*window), nullptr);
}

TEST_F(SheetWindow, NoEditCommandReachesTheDocumentBehindIt)
{
    // Undo is enabled before the sheet opens, so finding it disabled afterwards is the sheet's
    // doing and not an empty undo stack.
    ASSERT_TRUE(window->firstResponder()->menuItemState(EditCommand::Undo).enabled);
    auto sheet = begin();
    EXPECT_FALSE(window->firstResponder()->menuItemState(EditCommand::Undo).enabled);
    EXPECT_FALSE(window->firstResponder()->sendEditCommand(EditCommand::Undo));
    // The command was refused, not carried out: the step is still there to undo.
    EXPECT_TRUE(document.undoManager().canUndo());
    sheet->pressButton(1);
    EXPECT_TRUE(window->firstResponder()->menuItemState(EditCommand::Undo).enabled);
}

TEST_F(SheetWindow, TheInformativeTextIsBrokenIntoLinesThatFitThePanel)
{
    std::string text = "The selected blocks are removed from their canvases and toolboxes, all of them at once, and "
                       "each goes back to its place when the removal is undone.";
    AlertPanel panel("Delete?", text, {"Delete", "Cancel"});
    auto const& lines = panel.informativeLines();
    EXPECT_GT(lines.size(), 1u);
    std::string joined;
    for (auto const& line : lines) {
        // The text has the panel's width less 40 to fit in, measured with the 12 point system
        // font.
        EXPECT_LE(Font::systemFontOfSize(12).sizeOfString(line).width, AlertPanel::width - 40) << line;
        // Lines are broken at spaces, so joining them with one space must give the original text
        // back; a lost, repeated or split word would show.
        joined += (joined.empty() ? "" : " ") + line;
    }
    EXPECT_EQ(joined, text) << "no word is lost";
}

TEST_F(SheetWindow, ThePanelShowsAboveEverythingAndTheRestIsVeiled)
{
    auto sheet = begin();
    auto shot = ViewRenderer::imageOfView(*window->contentView(), window->contentView()->bounds());
    auto bitmap = shot->bestRepresentation();
    Rect panel = sheet->panel().frame();
    // Rows counted from the top.
    auto inPanel = bitmap->pixelAt(int(panel.minX() + 10), int(400 - panel.maxY() + 10));
    // Near the lower left corner, away from the panel. Nothing opaque is drawn there, so a partial
    // alpha can come only from the veil.
    auto beside = bitmap->pixelAt(20, 380);
    EXPECT_EQ(inPanel.red, 255) << "the panel's face";
    EXPECT_LT(beside.alpha, 255);
    EXPECT_GT(beside.alpha, 0) << "a veil over an empty content view";
}
