/*
 * Drives the document window with scripted clicks, drags and key presses, then checks the
 * document's values, the blocks in its containers and the state of the controls. The fixture
 * supplies the document, the window, the undo history and the run loop, and the helpers below turn
 * a text or a view into the events a user would cause. Chains of input on script() end with
 * dispatch(), while direct calls that change blocks, the pop-up or the document are wrapped in
 * act(). Deletions, whether by the trash or by the menu, are followed by finish() before the
 * blocks are counted.
 */
#include <gtest/gtest.h>

#include "DocumentFixture.h"
#include "blocks/BTLineBlock.h"
#include "blocks/BTSoundBlock.h"
#include "containers/BTTrashView.h"
#include "document/BTDocumentLayout.h"
#include "document/BTDocumentView.h"
#include "platform/audio/AudioOutputUnit.h"
#include "platform/audio/NullAudioStream.h"
#include "platform/controls/ScrollView.h"
#include "platform/event/Event.h"
#include "platform/host/offscreen/ScriptedAlerts.h"
#include "platform/resources/LocalizedStrings.h"

using platform::Point;
using platform::Rect;
using platform::Size;

namespace {

class DocumentWindow : public DocumentFixture {
protected:
    // Types the text into the field and presses Return, as the user does.
    void type(platform::TextField& field, std::string const& text)
    {
        window().makeFirstResponder(&field);
        // Selecting the old text makes the typed text replace it: "abc" typed over "12.5" has to
        // reach the field as "abc", not joined to the old number.
        field.selectText();
        script().keyDown(text).keyDown("\r", platform::KeyCode::Return).dispatch();
        // Giving up the first responder ends the editing, so the tests read the field's settled
        // text and the next call starts afresh.
        window().makeFirstResponder(nullptr);
    }
    void click(platform::View& view)
    {
        // The point is in the view's own coordinates, taken from its bounds, so it stays right
        // wherever the layout puts the view.
        script().click(view, Point {view.bounds().midX(), view.bounds().midY()}).dispatch();
    }
    platform::TextField& durationField() const { return *document->outlets().durationField; }
    platform::TextField& frequencyField() const { return *document->outlets().frequencyField; }
};

std::vector<Rect> partsOf(BTDocumentLayout const& layout)
{
    // A failure in the layout test names parts by their index in this list, counted from 0: part 3
    // is the wave form canvas. A part added to the layout is checked for overlaps only once it is
    // listed here.
    return {layout.waveFormTitle, layout.waveFormCaption, layout.presetPopUp, layout.waveFormCanvas,
        layout.amplitudeTitle, layout.amplitudeCaption, layout.amplitudeCanvas, layout.frequencyTitle,
        layout.frequencyCaption, layout.frequencyCanvas, layout.sineTitle, layout.sineToolbox, layout.lineTitle,
        layout.lineToolbox, layout.toolboxHelp, layout.otherTitle, layout.otherToolbox, layout.keptTitle,
        layout.keptToolbox, layout.soundTitle, layout.statusLine, layout.outputWarning, layout.outputCaption,
        layout.retryButton, layout.resultContainer, layout.trash, layout.durationTitle, layout.durationField,
        layout.durationUnit, layout.frequencySettingTitle, layout.frequencyField, layout.frequencyUnit,
        layout.frequencySlider, layout.createButton};
}

} // namespace

TEST_F(DocumentWindow, TheDurationFieldRefusesWhatIsNoDurationAndKeepsTheValueBefore)
{
    // The rows run in order on one document, so a refused entry must leave what the row before it
    // left. After "12.5" is taken, the next seven rows expect 12.5 again. 1200 is taken and 1200.5
    // is not, which pins the upper bound; 1e400 is too large for a double, and blanks around a
    // number do no harm.
    struct Case {
        char const* typed;
        double duration;
        char const* shown;
    };
    // clang-format off
    Case const cases[] = {
        {"12.5", 12.5, "12.5"},
        {"abc", 12.5, "12.5"},
        {"-1", 12.5, "12.5"},
        {"1200.5", 12.5, "12.5"},
        {"1e400", 12.5, "12.5"},
        {"nan", 12.5, "12.5"},
        {"3 s", 12.5, "12.5"},
        {"", 12.5, "12.5"},
        {" 1200 ", 1200, "1200.0"},
        {"0", 0, "0.0"},
    };
    // clang-format on
    for (auto const& c : cases) {
        type(durationField(), c.typed);
        EXPECT_EQ(document->duration(), c.duration) << c.typed;
        EXPECT_EQ(durationField().stringValue(), c.shown) << c.typed;
    }
    // The last two rows were accepted, so the newest undo step has to be a change of the duration.
    EXPECT_EQ(undo().undoActionName(), platform::localizedString("BTChangeDurationUndoActionName"));
}

TEST_F(DocumentWindow, TheFrequencyControlsTakeOctavesWithinEightEitherWay)
{
    type(frequencyField(), "-8");
    EXPECT_EQ(document->frequency(), -8);
    EXPECT_EQ(document->outlets().frequencySlider->doubleValue(), -8) << "the slider follows the field";
    // One entry just above the upper bound and one below the lower: both are refused, so the -8
    // typed before stands in the document and in the field.
    type(frequencyField(), "8.01");
    type(frequencyField(), "-9");
    EXPECT_EQ(document->frequency(), -8);
    EXPECT_EQ(frequencyField().stringValue(), "-8.0");
    auto& slider = *document->outlets().frequencySlider;
    // The knob is still at -8 here. Pressing on its centre and dragging to the right end of the
    // slider crosses the whole range, from -8 to 8.
    Rect knob = slider.knobRect();
    script()
        .mouseDown(slider, Point {knob.midX(), knob.midY()})
        .mouseDragged(slider, Point {slider.bounds().maxX(), knob.midY()})
        .mouseUp(slider, Point {slider.bounds().maxX(), knob.midY()})
        .dispatch();
    EXPECT_EQ(document->frequency(), 8);
    EXPECT_EQ(frequencyField().stringValue(), "8.0") << "the field follows the slider";
    // If the drag registered a step for each value it passed, a single undo would stop short of
    // -8.
    undo().undo();
    EXPECT_EQ(document->frequency(), -8) << "the drag is one step";
}

TEST_F(DocumentWindow, CreateIsEnabledByReadinessAndMakesTheSound)
{
    auto& create = *document->outlets().createButton;
    click(create);
    EXPECT_FALSE(document->resultContainer().soundBlock()) << "a disabled button does nothing";
    // With a line on the wave form canvas from the start, one block on the amplitude canvas is
    // enough to make the document ready, and the button becomes enabled.
    add(BTLineBlock::make(1.0, 1.0), amplitude());
    window().makeFirstResponder(&durationField());
    durationField().selectText();
    // No Return is pressed, unlike in type(), so the field is still being edited when the button
    // is clicked. The click has to commit the text first: 0.5 seconds at 44100 samples a second
    // are 22050 samples.
    script().keyDown("0.5").dispatch();
    click(create);
    auto sound = document->resultContainer().soundBlock();
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->sampleCount(), 22050u) << "the duration typed just before the click counts";
    EXPECT_TRUE(sound->isPlaying());
}

TEST_F(DocumentWindow, ThePresetPopUpAppliesAPresetAndShowsItsTitleAgain)
{
    auto& popUp = *document->outlets().presetPopUp;
    EXPECT_EQ(popUp.itemTitles(),
        (std::vector<std::string> {platform::localizedString("BTPresetPopUpTitle"),
            platform::localizedString("BTWhistlePreset"), platform::localizedString("BTPigPreset"),
            platform::localizedString("BTMossiePreset")}));
    act([&] {
        // Item 0 is the title and the presets follow it, so index 3 is the mossie. Selecting an
        // item in code does not stand for the user's choice; the action has to be sent as well.
        popUp.selectItemAtIndex(3);
        popUp.sendAction();
    });
    EXPECT_EQ(waveForm().blocks().size(), 6u) << "the mossie";
    // The pop-up is back on its title, so the second action below is sent with item 0 and must
    // leave the six blocks alone.
    EXPECT_EQ(popUp.indexOfSelectedItem(), 0);
    act([&] { popUp.sendAction(); });
    EXPECT_EQ(waveForm().blocks().size(), 6u) << "the title chooses nothing";
}

TEST_F(DocumentWindow, EveryPartLiesInsideTheWindowAndApartFromTheOthersAtEverySize)
{
    for (Size size : {BTDocumentLayout::minimumSize, BTDocumentLayout::defaultSize, Size {1900, 1150}}) {
        auto parts = partsOf(BTDocumentLayout(size));
        Rect content(Point {}, size);
        for (std::size_t i = 0; i < parts.size(); ++i) {
            EXPECT_GT(parts[i].width(), 0) << i;
            EXPECT_TRUE(content.containsRect(parts[i])) << "part " << i << " at " << size.width;
            // Starting at i + 1 compares each pair once and keeps a part from being compared with
            // itself.
            for (std::size_t j = i + 1; j < parts.size(); ++j)
                EXPECT_FALSE(parts[i].intersects(parts[j])) << i << " and " << j << " at " << size.width;
        }
    }
}

TEST_F(DocumentWindow, ResizingGivesTheExtraRoomToTheCanvases)
{
    auto& outlets = document->outlets();
    auto frames = [&] {
        return std::vector<Rect> {outlets.waveFormScrollView->frame(), outlets.amplitudeScrollView->frame(),
            outlets.frequencyScrollView->frame(), outlets.sineScrollView->frame(), outlets.resultContainer->frame()};
    };
    auto before = frames();
    window().setContentSize(
        Size {BTDocumentLayout::defaultSize.width + 300, BTDocumentLayout::defaultSize.height + 90});
    auto after = frames();
    // The canvases lie one above the other, so each gets the full 300 of extra width but only a
    // third of the 90 of extra height, which is 30.
    for (int canvas = 0; canvas < 3; ++canvas) {
        EXPECT_EQ(after[canvas].width(), before[canvas].width() + 300) << canvas;
        EXPECT_EQ(after[canvas].height(), before[canvas].height() + 30) << canvas;
    }
    EXPECT_EQ(after[3].width(), before[3].width()) << "the toolboxes keep their width";
    EXPECT_EQ(after[4].height(), before[4].height()) << "the result container keeps its height";
    EXPECT_EQ(after[4].width(), before[4].width() + 300);
    // The scroll view's frame includes the horizontal scroller, so the canvas inside is shorter
    // than the frame by the scroller's thickness.
    float scroller = platform::Scroller::scrollerWidthForControlSize(platform::ControlSize::Regular);
    EXPECT_EQ(waveForm().frame().height(), after[0].height() - scroller) << "the canvas fills its taller view";
    EXPECT_GE(waveForm().frame().width(), after[0].width());
}

TEST_F(DocumentWindow, WithoutAnOutputDeviceTheWindowSaysSoAndRetryOpensItAgain)
{
    bool deviceIsThere = false;
    // The stream callback reads deviceIsThere by reference at each attempt to open the output, so
    // flipping the flag later plugs the device in without a new factory. A null stream stands for
    // the missing device.
    platform::AudioOutputUnit::setSystemOutputUnitFactory([&] {
        return platform::AudioOutputUnit::deviceOutputUnit(
            [&](auto const& format, auto render) -> std::unique_ptr<platform::AudioStream> {
                if (!deviceIsThere)
                    return nullptr;
                return std::make_unique<platform::NullAudioStream>(format, std::move(render));
            });
    });
    auto& retry = *document->outlets().retryOutputButton;
    EXPECT_TRUE(retry.isHidden());
    add(BTLineBlock::make(1.0, 1.0), amplitude());
    click(*document->outlets().createButton);
    EXPECT_TRUE(document->isPlayingSound()) << "silently, for its length";
    EXPECT_TRUE(document->isOutputSilent());
    EXPECT_FALSE(retry.isHidden());
    click(retry);
    EXPECT_FALSE(retry.isHidden()) << "still no device";
    deviceIsThere = true;
    click(retry);
    EXPECT_TRUE(retry.isHidden());
    EXPECT_TRUE(document->isPlayingSound()) << "the sound goes on, on the device";
    act([&] { document->playOrStopSound(); });
    click(retry);
    EXPECT_TRUE(retry.isHidden()) << "without a sound, the device is opened and let go";
    // The factory is set for the whole class and refers to a local of this test, so it has to be
    // cleared before that local goes out of scope.
    platform::AudioOutputUnit::setSystemOutputUnitFactory({});
}

TEST_F(DocumentWindow, APressOnAnEmptyPanelDeselectsTheBlocksOfEveryContainer)
{
    auto kept = add(BTLineBlock::make(), workspace().toolboxToolbox());
    act([&] {
        waveForm().blocks().front()->setSelected(true);
        kept->setSelected(true);
    });
    auto& panel = amplitude();
    // The press lands on the amplitude canvas, which holds neither of the two selected blocks, so
    // the deselection has to reach beyond the container that was pressed.
    script().click(panel, Point {panel.bounds().maxX() - 20, 20}).dispatch();
    EXPECT_FALSE(waveForm().blocks().front()->isSelected());
    EXPECT_FALSE(kept->isSelected());
}

TEST_F(DocumentWindow, BlocksDroppedOnTheTrashGoAndUndoBringsThemBack)
{
    auto& trash = *document->outlets().trash;
    auto first = waveForm().blocks().front();
    // Each point is in the coordinates of the view passed with it. The first move stays within the
    // block, 5 points from the press, and the next one goes to the middle of the trash.
    auto throwAway = [&](BTBlock& block) {
        script()
            .mouseDown(block, Point {20, 25})
            .mouseDragged(block, Point {25, 25})
            .mouseDragged(trash, Point {trash.bounds().midX(), trash.bounds().midY()})
            .mouseUp(trash, Point {trash.bounds().midX(), trash.bounds().midY()})
            .dispatch();
        finish();
    };
    throwAway(*first);
    EXPECT_EQ(waveForm().blocks().size(), 3u);
    EXPECT_EQ(undo().undoActionName(), platform::localizedString("BTDeleteUndoActionName"));
    undo().undo();
    finish();
    // Undo has to bring back the very same block, in its old place at the front, not a copy or one
    // added at the end.
    EXPECT_EQ(waveForm().blocks().front(), first);
    throwAway(*workspace().sineToolbox().blocks().front());
    EXPECT_EQ(workspace().sineToolbox().blocks().size(), 10u) << "the stock blocks stay";
}

TEST_F(DocumentWindow, TheEditMenusDeleteAsksToDeleteTheSelectionOfTheContainerWithTheKeys)
{
    platform::ScriptedAlerts alerts;
    auto first = waveForm().blocks().front();
    window().makeFirstResponder(&waveForm());
    auto* keys = window().firstResponder();
    EXPECT_FALSE(keys->menuItemState(platform::EditCommand::Delete).enabled) << "nothing selected";
    act([&] { first->setSelected(true); });
    EXPECT_TRUE(keys->menuItemState(platform::EditCommand::Delete).enabled);
    // The answer is queued before the command is sent, so it is ready when the alert asks. Button
    // 0 confirms the deletion, as the drop from four blocks to three shows.
    alerts.press(0);
    act([&] { keys->sendEditCommand(platform::EditCommand::Delete); });
    // The run loop has to turn once for the alert's answer to be handled, and finish() then
    // completes the removal before the count.
    runLoop.runOnce();
    finish();
    EXPECT_EQ(waveForm().blocks().size(), 3u);
    EXPECT_EQ(alerts.shown().front().messageText, platform::localizedString("BTDeleteSelectedBlocksTitle"));
    window().makeFirstResponder(&workspace().sineToolbox());
    act([&] { workspace().sineToolbox().blocks().front()->setSelected(true); });
    EXPECT_FALSE(window().firstResponder()->menuItemState(platform::EditCommand::Delete).enabled)
        << "a block toolbox keeps its blocks";
}
