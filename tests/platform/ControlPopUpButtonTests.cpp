/*
 * Drives a pop-up button with scripted mouse and key events and checks which item ends up selected
 * and which actions are sent. SetUp puts the button into a window, fills it with three items and
 * lets its action append to chosen, so a test can tell a choice from a mere opening of the menu. A
 * script queues events on the window and dispatch() delivers them; tests that aim at a row take
 * its position from item(). Further tests change the menu and the binding from code, and the last
 * one checks who owns a menu item, without a window.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/controls/PopUpButton.h"
#include "platform/controls/PopUpMenuSession.h"
#include "platform/host/offscreen/EventScript.h"
#include "platform/view/Window.h"

using namespace platform;

namespace {

// A payload for the items. It travels in a std::any as a shared_ptr, so reading it back has to
// name exactly std::shared_ptr<FileType>, or std::any_cast throws.
struct FileType {
    std::string extension;
};

// The pop-up stays null until SetUp has run, as its frame and items are given there; the window
// and the content view exist from construction on.
class PopUpTest : public testing::Test {
protected:
    void SetUp() override
    {
        window->setContentView(content);
        popUp = PopUpButton::make(Rect(50, 100, 120, 22));
        content->addSubview(popUp);
        // The payload differs from the title ("AIFF" carries "AIFF-ext"), so a test can tell that
        // the object came back and not the title.
        for (auto const* title : {"AIFF", "FLAC", "WAV"}) {
            auto& item = popUp->addItemWithTitle(title);
            item.setRepresentedObject(std::make_shared<FileType>(FileType {std::string(title) + "-ext"}));
        }
        // The title is read when the action runs, not when it is set. The entries are therefore
        // right only if the pop-up updates its selection before it sends the action.
        popUp->setAction([this](Control&) { chosen.push_back("pop-up: " + popUp->titleOfSelectedItem()); });
    }
    // The centre of an item of the open menu, in window coordinates (the content view's).
    Point item(int index) const
    {
        // Scripts call this while they are being built, before the press that opens the menu is
        // delivered, so the rectangle has to be available for a closed menu too. It depends on the
        // selection: the selected row lies over the button and the others shift with it.
        Rect r = PopUpMenuSession::itemRectInWindow(*popUp, index);
        return Point {r.midX(), r.midY()};
    }
    // Lies within the button's frame, which spans 50 to 170 across and 100 to 122 up.
    Point onButton() const { return Point {60, 110}; }

    std::shared_ptr<Window> window = Window::make(Rect(0, 0, 300, 300));
    std::shared_ptr<View> content = View::make();
    std::shared_ptr<PopUpButton> popUp;
    std::vector<std::string> chosen;
};

} // namespace

TEST_F(PopUpTest, TheFirstItemIsSelectedAndCarriesWhatThePopUpWasGiven)
{
    EXPECT_EQ(popUp->itemTitles(), (std::vector<std::string> {"AIFF", "FLAC", "WAV"}));
    // An assertion that stops the test, because the next statement dereferences the selected item.
    ASSERT_EQ(popUp->indexOfSelectedItem(), 0);
    auto type = std::any_cast<std::shared_ptr<FileType>>(popUp->selectedItem()->representedObject());
    EXPECT_EQ(type->extension, "AIFF-ext");
}

TEST_F(PopUpTest, TheMenuOpensWithTheSelectedItemOverTheButton)
{
    // A selection other than the first makes the menu shift: with item 1 over the button, item 0
    // must lie one row higher.
    popUp->selectItemAtIndex(1);
    Rect button = popUp->frame();
    Rect selectedRow = PopUpMenuSession::itemRectInWindow(*popUp, 1);
    EXPECT_EQ(selectedRow.midY(), button.midY());
    // The y axis points up, so the lower edge of the upper row meets the upper edge of the row
    // below it.
    EXPECT_EQ(PopUpMenuSession::itemRectInWindow(*popUp, 0).minY(), selectedRow.maxY()) << "the first item above";
}

TEST_F(PopUpTest, PressDragAndReleaseChoosesAnItemAndThePopUpSendsItsAction)
{
    // One press is held throughout: it opens the menu, the drags move over FLAC to WAV, and the
    // release chooses. Passing over FLAC must not leave an entry in chosen.
    EventScript(*window)
        .mouseDown(*content, onButton())
        .mouseDragged(*content, item(1))
        .mouseDragged(*content, item(2))
        .mouseUp(*content, item(2))
        .dispatch();
    EXPECT_EQ(popUp->titleOfSelectedItem(), "WAV");
    EXPECT_EQ(chosen, (std::vector<std::string> {"pop-up: WAV"}));
    // The one subview left is the pop-up itself.
    EXPECT_EQ(content->subviews().size(), 1u) << "the menu is gone again";
    EXPECT_FALSE(popUp->isMenuOpen());
}

TEST_F(PopUpTest, AnItemWithAnActionSendsItInsteadOfThePopUp)
{
    // The entry also records the pop-up's selection at the time of the call, which shows that FLAC
    // is already selected when the item's own action runs.
    popUp->itemAtIndex(1)->setAction([this](MenuItem& sender) {
        chosen.push_back("item: " + sender.title() + " selected " + popUp->titleOfSelectedItem());
    });
    EventScript(*window)
        .mouseDown(*content, onButton())
        .mouseDragged(*content, item(1))
        .mouseUp(*content, item(1))
        .dispatch();
    EXPECT_EQ(chosen, (std::vector<std::string> {"item: FLAC selected FLAC"}));
}

TEST_F(PopUpTest, AClickLeavesTheMenuOpenForTheKeysOrASecondClick)
{
    // WAV is two rows below the selected AIFF, so the third Down has nowhere to go and must
    // neither wrap round nor drop the highlight.
    EventScript(*window)
        .click(*content, onButton())
        .keyDown("", KeyCode::DownArrow)
        .keyDown("", KeyCode::DownArrow)
        .keyDown("", KeyCode::DownArrow)
        .keyDown("\r", KeyCode::Return)
        .dispatch();
    EXPECT_EQ(popUp->titleOfSelectedItem(), "WAV") << "the highlight stops at the last item";

    // This script is built after the first one was dispatched, since item(1) is computed from the
    // selection at that moment, now WAV. Each of the two choices adds one entry to chosen.
    EventScript(*window).click(*content, onButton()).click(*content, item(1)).dispatch();
    EXPECT_EQ(popUp->titleOfSelectedItem(), "FLAC");
    EXPECT_EQ(chosen.size(), 2u);
}

TEST_F(PopUpTest, EscapeAPressOutsideOrADisabledItemChooseNothing)
{
    // The first three scripts end in Escape, a press outside and a release on the disabled WAV.
    // They share chosen with the fourth, so its single entry at the end proves that none of them
    // sent anything.
    popUp->itemAtIndex(2)->setEnabled(false);
    EventScript(*window).click(*content, onButton()).keyDown("\x1b", KeyCode::Escape).dispatch();
    EventScript(*window).click(*content, onButton()).click(*content, Point {290, 290}).dispatch();
    EventScript(*window)
        .mouseDown(*content, onButton())
        .mouseDragged(*content, item(2))
        .mouseUp(*content, item(2))
        .dispatch();
    // AIFF is still selected here, so the Downs reach FLAC and then find no enabled item below it;
    // Return takes FLAC.
    EventScript(*window)
        .click(*content, onButton())
        .keyDown("", KeyCode::DownArrow)
        .keyDown("", KeyCode::DownArrow)
        .keyDown("\r", KeyCode::Return)
        .dispatch();
    EXPECT_EQ(popUp->titleOfSelectedItem(), "FLAC") << "the arrows skip the disabled item";
    EXPECT_EQ(chosen, (std::vector<std::string> {"pop-up: FLAC"}));
    // Closing a menu must not leave events behind that a later dispatch would deliver.
    EXPECT_EQ(window->queuedEventCount(), 0u);
}

TEST_F(PopUpTest, TheSelectionFollowsChangesOfTheMenu)
{
    popUp->selectItemAtIndex(2);
    // Removes the selected item through the menu rather than through the pop-up, which has to
    // notice the change all the same.
    popUp->menu().removeItemAtIndex(2);
    EXPECT_EQ(popUp->titleOfSelectedItem(), "AIFF") << "a removed selection gives way to the first item";
    popUp->removeAllItems();
    // An empty menu has no selection: a null item and index -1, which callers must check before
    // they use either.
    EXPECT_EQ(popUp->selectedItem(), nullptr);
    EXPECT_EQ(popUp->indexOfSelectedItem(), -1);
    // The first item added to an empty menu becomes the selected one. The tag is set after that
    // and is still found, as it is read from the item.
    popUp->addItemWithTitle("CAF").setTag(7);
    EXPECT_EQ(popUp->selectedTag(), 7);
    EXPECT_FALSE(popUp->selectItemWithTitle("MP3"));
}

TEST_F(PopUpTest, TheValueBindingIsTheSelectedIndex)
{
    // A minimal model for the binding: a getter, a setter and a signal to listen to.
    struct Choice {
        double index() const { return _index; }
        void setIndex(double index)
        {
            // Stored before the notification, so that a listener calling index() gets the new
            // value.
            _index = index;
            changed.notify();
        }
        // Starts at 1 because 0 is the pop-up's own first selection; FLAC after binding shows that
        // the model's value was taken over.
        double _index = 1;
        ChangeSignal changed;
    };
    auto model = std::make_shared<Choice>();
    popUp->bindValue(ValueBinding<double>::to(model, &Choice::index, &Choice::setIndex, model->changed));
    EXPECT_EQ(popUp->titleOfSelectedItem(), "FLAC");
    EventScript(*window)
        .mouseDown(*content, onButton())
        .mouseDragged(*content, item(2))
        .mouseUp(*content, item(2))
        .dispatch();
    EXPECT_EQ(model->index(), 2);
    // The other direction: the model changes by itself and the pop-up follows through the signal.
    model->setIndex(0);
    EXPECT_EQ(popUp->titleOfSelectedItem(), "AIFF");
}

TEST(Menu, AnItemBelongsToOneMenu)
{
    auto first = Menu::make();
    auto second = Menu::make();
    auto item = MenuItem::make("WAVE    [wav ,wave]");
    first->addItem(item);
    EXPECT_EQ(item->menu(), first.get());
    // An item has a single back pointer to its menu, so adding it elsewhere is refused until the
    // first menu has let go of it.
    EXPECT_THROW(second->addItem(item), std::logic_error);
    first->removeItemAtIndex(0);
    second->addItem(item);
    EXPECT_EQ(second->indexOfItem(item.get()), 0);
    // Drops the menu while the test still holds the item, whose back pointer must be cleared or it
    // would dangle.
    second.reset();
    EXPECT_EQ(item->menu(), nullptr) << "an item outliving its menu forgets it";
}
