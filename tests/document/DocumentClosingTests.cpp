/*
 * Closes documents and reviews them for quitting, and checks who is asked, what each answer does
 * and which documents stay open. Answers are queued with alerts.press() before the action that
 * asks, and reach the document when the run loop turns. Edits go through act(), so each is one
 * undo step. The last test takes the scripted answers away to leave a real sheet waiting on the
 * window.
 */
#include <gtest/gtest.h>

#include "DocumentFixture.h"
#include "platform/host/offscreen/ScriptedAlerts.h"
#include "platform/panels/Sheet.h"
#include "platform/resources/LocalizedStrings.h"

using platform::localizedString;

namespace {

// Button indexes, in the order of the titles that UnsavedChangesAskAndTheAnswerDecides expects.
constexpr int save = 0, dontSave = 1, cancel = 2;

class DocumentClosing : public DocumentFixture {
protected:
    void edit(BTDocument& edited)
    {
        act([&] { edited.setDuration(edited.duration() + 1); });
    }
    // Looks for the same object in the controller's list, whatever its window shows.
    bool isOpen(BTDocument const& held) const
    {
        auto const& open = controller().documents();
        return std::any_of(open.begin(), open.end(), [&](auto const& d) { return d.get() == &held; });
    }
    // Closes as the window's close box does, and lets the sheet's answer arrive.
    void performClose(BTDocument& held)
    {
        held.outlets().window->performClose();
        runLoop.runOnce();
    }

    platform::ScriptedAlerts alerts;
};

} // namespace

TEST_F(DocumentClosing, ADocumentWithoutChangesClosesAtOnceAndGoes)
{
    std::weak_ptr<BTDocument> weak = document;
    performClose(*document);
    EXPECT_TRUE(alerts.shown().empty());
    EXPECT_FALSE(isOpen(*document));
    EXPECT_FALSE(window().isVisible());
    // The fixture's own pointer kept the document alive for the checks above; it has to go before
    // the weak pointer can expire.
    document.reset();
    runLoop.runOnce();
    EXPECT_TRUE(weak.expired()) << "let go of once the closing event is done";
}

TEST_F(DocumentClosing, TheTitleShowsTheNameAndUnsavedChanges)
{
    controller().setApplicationName("Brim Tone");
    auto second = openDocument();
    EXPECT_EQ(second->outlets().window->title(), "Untitled 2 \u2014 Brim Tone");
    edit(*second);
    EXPECT_EQ(second->outlets().window->title(), "*Untitled 2 \u2014 Brim Tone");
    // One undo takes back the whole edit, so the document counts as unchanged again and the
    // asterisk goes.
    second->undoManager().undo();
    EXPECT_EQ(second->outlets().window->title(), "Untitled 2 \u2014 Brim Tone");
}

TEST_F(DocumentClosing, UnsavedChangesAskAndTheAnswerDecides)
{
    edit(*document);
    alerts.press(cancel);
    performClose(*document);
    EXPECT_TRUE(isOpen(*document)) << "Cancel keeps it";
    // Stops here if nothing was asked, since front() needs an entry.
    ASSERT_EQ(alerts.shown().size(), 1u);
    auto const& asked = alerts.shown().front();
    EXPECT_TRUE(asked.asSheet);
    EXPECT_EQ(asked.buttonTitles,
        (std::vector<std::string> {
            localizedString("BTSave"), localizedString("BTDontSave"), localizedString("BTCancel")}));
    EXPECT_NE(asked.messageText.find("Untitled"), std::string::npos);
    alerts.press(dontSave);
    // Cancel left the changes unsaved, so closing asks a second time.
    performClose(*document);
    EXPECT_FALSE(isOpen(*document)) << "Don't Save closes it";
    EXPECT_TRUE(alerts.isDone());
}

TEST_F(DocumentClosing, QuittingAsksAboutEachDocumentWithChangesInTurn)
{
    auto second = openDocument();
    auto clean = openDocument();
    edit(*document);
    edit(*second);
    // Two answers for three documents: the third has no changes and must not use one up.
    alerts.press(dontSave);
    alerts.press(cancel);
    std::optional<bool> quits;
    controller().reviewUnsavedDocuments([&](bool answer) { quits = answer; });
    // One turn for each answer, as the second question follows the answer to the first.
    runLoop.runOnce();
    runLoop.runOnce();
    // An optional that was never set doesn't equal false, so a missing answer fails here too.
    EXPECT_EQ(quits, false) << "the second answer cancelled quitting";
    ASSERT_EQ(alerts.shown().size(), 2u);
    EXPECT_NE(alerts.shown()[1].messageText.find("Untitled 2"), std::string::npos);
    EXPECT_FALSE(isOpen(*document)) << "the first was not saved and closed";
    EXPECT_TRUE(isOpen(*second));
    EXPECT_TRUE(isOpen(*clean));
    alerts.press(dontSave);
    // Clears the earlier false, so that only the second review can set the value. The first
    // document is closed by now, which leaves one question and one turn of the loop.
    quits.reset();
    controller().reviewUnsavedDocuments([&](bool answer) { quits = answer; });
    runLoop.runOnce();
    EXPECT_EQ(quits, true);
}

TEST_F(DocumentClosing, AWindowWithAQuestionUpAlreadyStaysOpenAndQuittingStops)
{
    edit(*document);
    // Without the scripted backend beginSheet() attaches a sheet that nobody answers, which the
    // assertion on attachedTo() confirms before the test goes on.
    platform::Alert::setBackend(nullptr);
    auto deletion = platform::Alert::make();
    deletion->setMessageText("Delete the selected blocks?");
    std::optional<int> answered;
    deletion->beginSheet(window(), [&](int button) { answered = button; });
    ASSERT_TRUE(platform::Sheet::attachedTo(window()));
    performClose(*document);
    EXPECT_TRUE(isOpen(*document));
    std::optional<bool> quits;
    controller().reviewUnsavedDocuments([&](bool answer) { quits = answer; });
    EXPECT_EQ(quits, false) << "an answer comes at once: nothing waits for a question that can't be asked";
    // Still empty, so neither the close nor the review has ended the first sheet by calling its
    // handler.
    EXPECT_FALSE(answered) << "the question already up is still waiting";
}
