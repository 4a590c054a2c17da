/*
 * Tests an open document through its canvases, settings, result and undo history. Edits go through
 * the fixture's act or through scripted mouse and key events, and finish lets changes come to rest
 * before blocks are compared after an undo. Two kinds of comparison are used: shapes ask whether
 * blocks have equal values, while comparing block lists asks whether they are the very same
 * objects. That difference separates a copy from a move, and an undo that restores a block from
 * one that rebuilds it. Creating a sound needs something on the amplitude canvas, which makeReady
 * supplies.
 */
#include <cmath>
#include <gtest/gtest.h>

#include "DocumentFixture.h"
#include "blocks/BTFadeBlock.h"
#include "blocks/BTLineBlock.h"
#include "blocks/BTLoopBlock.h"
#include "blocks/BTRandomBlock.h"
#include "blocks/BTSineBlock.h"
#include "blocks/BTSoundBlock.h"
#include "document/BTPresetWaveForms.h"
#include "document/BTSoundLimits.h"
#include "platform/controls/ScrollView.h"
#include "platform/host/offscreen/ScriptedAlerts.h"
#include "platform/resources/LocalizedStrings.h"
#include "support/SampleReading.h"
#include "synthesis/BTAudioClip.h"

using platform::localizedString;

namespace {

// A block reduced to plain values, so that expected rows can be written as tables and compared
// without regard to which objects hold them.
struct Shape {
    // Points to a string literal, so nothing owns it; it is compared by its characters and not by
    // its address.
    char const* kind;
    double left, right;
    int32_t position;
    bool flipped;
    float width;
};

// What the blocks are, in order: their kinds, values as they hold them, positions, flips and widths.
std::vector<Shape> shapes(BlockList const& blocks)
{
    std::vector<Shape> result;
    for (auto const& block : blocks) {
        // Null for a block that is no curve, which then reports 0 for both of its ends.
        auto const* curve = dynamic_cast<BTCurveBlock const*>(block.get());
        char const* kind = dynamic_cast<BTSineBlock const*>(block.get()) ? "sine"
            : dynamic_cast<BTLineBlock const*>(block.get())              ? "line"
                                                                         : "other";
        result.push_back({kind, curve ? curve->leftValue() : 0, curve ? curve->rightValue() : 0, block->position(),
            block->flipped(), block->width()});
    }
    return result;
}

void expectShapes(BlockList const& blocks, std::vector<Shape> const& expected, char const* what)
{
    auto actual = shapes(blocks);
    // Has to be fatal, as the loop below indexes the actual blocks by the expected count. It ends
    // just this helper, so the calling test still runs on.
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(std::string(what) + " block " + std::to_string(i));
        EXPECT_STREQ(actual[i].kind, expected[i].kind);
        // Values and widths are compared exactly: they are stored numbers that should come through
        // unchanged, not results of a calculation.
        EXPECT_EQ(actual[i].left, expected[i].left);
        EXPECT_EQ(actual[i].right, expected[i].right);
        EXPECT_EQ(actual[i].position, expected[i].position);
        EXPECT_EQ(actual[i].flipped, expected[i].flipped);
        EXPECT_EQ(actual[i].width, expected[i].width);
    }
}

// clang-format off
std::vector<Shape> const whistle = {
    {"sine", 0.0, 1.0, BTBlock::plusHalf, false, 50},
    {"sine", 1.0, 0.0, BTBlock::plusHalf, true, 50},
    {"sine", 0.0, 1.0, BTBlock::minusHalf, false, 50},
    {"sine", 1.0, 0.0, BTBlock::minusHalf, true, 50},
};
// Two level lines of equal width make a square wave: read as 8 samples, four are 0.25 and four are
// -0.25.
std::vector<Shape> const pig = {
    {"line", 0.25, 0.25, BTBlock::plusHalf, false, 50},
    {"line", 0.25, 0.25, BTBlock::minusHalf, false, 50},
};
// The widths are 20 + 20 + 100 for a pulse and its pause, 140 in all, and the second round mirrors
// the pulse below zero. The whole is 280 wide, so 280 samples fall one to each unit of width.
std::vector<Shape> const mossie = {
    {"sine", 0.0, 0.5, BTBlock::plusHalf, false, 20},
    {"sine", 0.5, 0.0, BTBlock::plusHalf, true, 20},
    {"line", 0.0, 0.0, BTBlock::plusHalf, false, 100},
    {"sine", 0.0, 0.5, BTBlock::minusHalf, false, 20},
    {"sine", 0.5, 0.0, BTBlock::minusHalf, true, 20},
    {"line", 0.0, 0.0, BTBlock::plusHalf, false, 100},
};
// clang-format on

class Document : public DocumentFixture {
protected:
    // Hands back whatever the result container holds after the attempt. When Create is refused
    // that is still the earlier sound, or null if there was none, so a caller that expects a
    // refusal must compare with what stood there before.
    std::shared_ptr<BTSoundBlock> create()
    {
        act([&] { document->createSound(); });
        return document->resultContainer().soundBlock();
    }
    // A level line at 1.0 is enough: the wave form of a new document is already filled, and the
    // frequency canvas may stay empty.
    void makeReady() { add(BTLineBlock::make(1.0, 1.0), amplitude()); }
};

} // namespace

TEST_F(Document, ANewDocumentShowsTheWhistleAtItsDefaultsWithNothingToUndo)
{
    expectShapes(waveForm().blocks(), whistle, "wave form");
    EXPECT_EQ(document->duration(), 4.0);
    EXPECT_EQ(document->frequency(), 2.5);
    // The whistle is put in place without being recorded; otherwise the first undo in a new
    // document would empty its canvas.
    EXPECT_FALSE(undo().canUndo());
    EXPECT_FALSE(document->isDocumentEdited());
    EXPECT_FALSE(document->readyToCreate()) << "the amplitude canvas is empty";
    EXPECT_TRUE(amplitude().blocks().empty());
    EXPECT_TRUE(frequency().blocks().empty());
    EXPECT_TRUE(window().isVisible());
    EXPECT_EQ(window().title(), "Untitled");
}

TEST_F(Document, TheWorkspaceHasItsStockToolboxesColoursAndOptions)
{
    // Asks for the three special kinds and calls all else a curve, so the list also shows the
    // order in which they stand.
    auto kinds = [](BlockList const& blocks) {
        std::vector<std::string> names;
        for (auto const& block : blocks) {
            names.push_back(dynamic_cast<BTRandomBlock*>(block.get()) ? "random"
                    : dynamic_cast<BTLoopBlock*>(block.get())         ? "loop"
                    : dynamic_cast<BTFadeBlock*>(block.get())         ? "fade"
                                                                      : "curve");
        }
        return names;
    };
    EXPECT_EQ(workspace().sineToolbox().blocks().size(), 10u);
    EXPECT_EQ(workspace().lineToolbox().blocks().size(), 15u);
    EXPECT_EQ(kinds(workspace().otherToolbox().blocks()), (std::vector<std::string> {"random", "loop", "fade"}));
    EXPECT_TRUE(workspace().toolboxToolbox().blocks().empty());
    // Picks blocks by their place in the toolbox, so a change in the order of the stock blocks
    // fails here as well as a change in their values.
    expectShapes({workspace().sineToolbox().blocks()[1], workspace().lineToolbox().blocks()[4],
                     workspace().lineToolbox().blocks()[14]},
        {{"sine", 0.0, 0.75, 2, false, 50}, {"line", 1.0, 1.0, 2, false, 50}, {"line", 0.75, 1.0, 2, false, 50}},
        "stock blocks");
    EXPECT_EQ(waveForm().blockColor(), platform::Color::colorWithCalibratedRed(0, 1, 0, 1));
    EXPECT_EQ(frequency().blockColor(), platform::Color::colorWithCalibratedRed(1, 1, 0, 1));
    EXPECT_EQ(amplitude().blockColor(), platform::Color::colorWithCalibratedRed(0, 0, 1, 1));
    EXPECT_EQ(workspace().toolboxToolbox().blockColor(), platform::Color::colorWithCalibratedRed(1, 0, 0, 1));
    EXPECT_TRUE(waveForm().allowsMinusValue());
    EXPECT_TRUE(frequency().allowsMinusValue());
    EXPECT_FALSE(amplitude().allowsMinusValue());
    // The two options go in opposite pairs: stock toolboxes hand out copies and refuse drops,
    // while the toolbox of kept sounds gives up the block itself and takes drops.
    EXPECT_TRUE(workspace().sineToolbox().duplicateBlockWhenDragged());
    EXPECT_FALSE(workspace().sineToolbox().acceptsDrop());
    EXPECT_FALSE(workspace().toolboxToolbox().duplicateBlockWhenDragged());
    EXPECT_TRUE(workspace().toolboxToolbox().acceptsDrop());
}

TEST_F(Document, ACanvasFillsItsScrollViewLessTheScroller)
{
    auto& scrollView = *document->outlets().amplitudeScrollView;
    float scroller = platform::Scroller::scrollerWidthForControlSize(platform::ControlSize::Regular);
    EXPECT_TRUE(scrollView.hasHorizontalScroller());
    EXPECT_FALSE(scrollView.hasVerticalScroller());
    EXPECT_EQ(amplitude().frame().width(), scrollView.frame().width());
    // A horizontal scroller costs the canvas height, and a vertical one costs the toolbox width;
    // the other measure stays that of the scroll view.
    EXPECT_EQ(amplitude().frame().height(), scrollView.frame().height() - scroller);
    auto& toolboxView = *document->outlets().sineScrollView;
    EXPECT_FALSE(toolboxView.hasHorizontalScroller());
    EXPECT_TRUE(toolboxView.hasVerticalScroller());
    EXPECT_EQ(workspace().sineToolbox().frame().width(), toolboxView.frame().width() - scroller);
}

TEST_F(Document, ReadinessFollowsTheAmplitudeCanvas)
{
    auto line = BTLineBlock::make();
    add(line, amplitude());
    EXPECT_TRUE(document->readyToCreate()) << "an empty frequency canvas keeps the middle frequency";
    EXPECT_TRUE(document->outlets().createButton->isEnabled());
    act([&] { line->removeFromSuperview(); });
    EXPECT_FALSE(document->readyToCreate());
    EXPECT_FALSE(document->outlets().createButton->isEnabled());
    // Clearing the wave form is the third step after adding and removing the line. The first undo
    // therefore brings back the wave form alone, and the second brings back the line, which makes
    // the document ready. Readiness is read straight after each undo, without waiting for anything
    // to settle.
    act([&] { waveForm().setBlocks({}); });
    undo().undo();
    EXPECT_FALSE(document->readyToCreate()) << "the wave form is back, the amplitude is still empty";
    undo().undo();
    EXPECT_TRUE(document->readyToCreate()) << "the amplitude block is back";
}

TEST_F(Document, CreatingASoundRendersTheCanvasesAtTheSettingsAndPlaysIt)
{
    makeReady();
    auto sound = create();
    ASSERT_TRUE(sound);
    // The default 4 seconds at 44100 samples each give 176400.
    EXPECT_EQ(sound->sampleCount(), 4u * 44100u);
    EXPECT_EQ(sound->samplingRate(), 44100.0);
    // With the default setting of 2.5 this is about 452.5 Hz.
    EXPECT_EQ(sound->middleFrequency(), std::pow(2.0, 2.5) * 80.0);
    EXPECT_EQ(sound->position(), BTBlock::bothHalves);
    EXPECT_TRUE(sound->isPlaying());
    EXPECT_TRUE(device.isPlaying());
    EXPECT_EQ(undo().undoActionName(), localizedString("BTCreateSoundUndoActionName"));
    EXPECT_EQ(shapes(*sound->waveFormBlocks()).size(), 4u);
    // Compares pointers: the recipe must not share blocks with the canvas, or later edits there
    // would change a sound already made.
    EXPECT_NE(sound->waveFormBlocks()->front(), waveForm().blocks().front()) << "the sound keeps copies";
    // Pulls the first 64 frames as the audio device would and matches them with the start of the
    // clip, which shows that the sound being played is the one just created.
    auto request = device.pull(64);
    ASSERT_TRUE(request);
    auto clip = sound->audioClip();
    for (uint32_t i = 0; i < 64; ++i)
        ASSERT_EQ(request->channels[0][i], (*clip->samples())[i]) << i;
}

TEST_F(Document, TheMiddleFrequencyIsEightyHertzTimesTwoToTheSetting)
{
    struct Case {
        double frequency;
        double hertz;
    };
    makeReady();
    // The setting counts octaves from 80 Hz: one up doubles it to 160, one down halves it to 40.
    // Exact comparison works because the whole powers of two are exact and the last case uses the
    // same formula.
    for (auto c : {Case {0.0, 80.0}, Case {-1.0, 40.0}, Case {1.0, 160.0}, Case {2.5, std::pow(2.0, 2.5) * 80.0}}) {
        act([&] { document->setFrequency(c.frequency); });
        EXPECT_EQ(create()->middleFrequency(), c.hertz) << c.frequency;
    }
}

TEST_F(Document, CreatingAgainReplacesTheSoundAndUndoBringsTheFirstBack)
{
    makeReady();
    auto first = create();
    auto second = create();
    EXPECT_NE(first, second);
    EXPECT_FALSE(first->isPlaying()) << "the replaced sound stops";
    EXPECT_EQ(document->resultContainer().blocks(), (BlockList {second}));
    // Each Create was a step of its own. The first undo has to bring back the same object, not a
    // new rendering of it, and the second leaves the result empty.
    undo().undo();
    finish();
    EXPECT_EQ(document->resultContainer().blocks(), (BlockList {first}));
    undo().undo();
    finish();
    EXPECT_TRUE(document->resultContainer().blocks().empty());
}

TEST_F(Document, ADurationOfZeroOrLessGivesAnEmptySoundAndOneBeyondTheLongestIsRefused)
{
    makeReady();
    act([&] { document->setDuration(-3); });
    EXPECT_EQ(create()->sampleCount(), 0u);
    platform::ScriptedAlerts alerts;
    // The empty sound made from -3 seconds, which the three refused attempts below must leave in
    // place.
    auto before = document->resultContainer().soundBlock();
    // NaN needs its own case: it compares false with every number, so a plain test for "greater
    // than the longest" would let it through.
    for (double duration : {btsoundlimits::longestDuration + 1, 1e9, std::nan("")}) {
        // One answer is queued for each refusal, before the Create that raises the alert.
        alerts.press(0);
        act([&] { document->setDuration(duration); });
        create();
        runLoop.runOnce();
        EXPECT_EQ(document->resultContainer().soundBlock(), before) << duration;
    }
    ASSERT_EQ(alerts.shown().size(), 3u);
    EXPECT_NE(alerts.shown().back().messageText.find("1200 seconds"), std::string::npos);
}

TEST_F(Document, SettingsAreUndoableAndEqualValuesRecordNothing)
{
    // These are the values a new document already has, so setting them must add no step to the
    // history.
    act([&] { document->setDuration(4.0); });
    act([&] { document->setFrequency(2.5); });
    EXPECT_FALSE(undo().canUndo());
    act([&] { document->setDuration(2.0); });
    EXPECT_EQ(undo().undoActionName(), localizedString("BTChangeDurationUndoActionName"));
    act([&] { document->setFrequency(-1.0); });
    EXPECT_EQ(undo().undoActionName(), localizedString("BTChangeFrequencyUndoActionName"));
    EXPECT_EQ(document->outlets().frequencySlider->doubleValue(), -1.0) << "the slider follows";
    undo().undo();
    EXPECT_EQ(document->frequency(), 2.5);
    EXPECT_EQ(document->outlets().frequencyField->stringValue(), "2.5");
    undo().undo();
    EXPECT_EQ(document->duration(), 4.0);
    // Undoing back to the start also clears the edited mark, and the redo below sets it again.
    EXPECT_FALSE(document->isDocumentEdited());
    undo().redo();
    EXPECT_EQ(document->duration(), 2.0);
    EXPECT_TRUE(document->isDocumentEdited());
}

TEST_F(Document, ADroppedSoundPutsCopiesOfItsRecipeAndItsSettingsBack)
{
    add(BTSineBlock::make(0.0, 0.5), amplitude());
    add(BTLineBlock::make(0.25, 0.75), frequency());
    act([&] {
        document->setFrequency(1.0);
        document->setDuration(2.0);
    });
    auto sound = create();
    // Changes everything the sound remembers, canvases and settings alike, so that nothing can
    // match afterwards by having been left alone.
    act([&] {
        document->setPresetWaveForm(BTPresetWaveForms::pigTag);
        amplitude().setBlocks({});
        frequency().setBlocks({});
        document->setFrequency(-2);
        document->setDuration(7);
    });
    // All that the drop puts back falls within one act and so becomes a single undo step.
    act([&] { document->resultContainerSoundBlockDropped(sound); });
    EXPECT_EQ(document->frequency(), 1.0);
    EXPECT_EQ(document->duration(), 2.0);
    expectShapes(waveForm().blocks(), whistle, "wave form");
    expectShapes(amplitude().blocks(), {{"sine", 0.0, 0.5, 2, false, 50}}, "amplitude");
    expectShapes(frequency().blocks(), {{"line", 0.25, 0.75, 2, false, 50}}, "frequency");
    EXPECT_NE(amplitude().blocks().front(), sound->amplitudeBlocks()->front());
    act([&] { amplitude().blocks().front()->setFlipped(true); });
    EXPECT_FALSE(sound->amplitudeBlocks()->front()->flipped()) << "changing a copy leaves the sound alone";
    // The first undo takes back the flip and the second the whole drop, which returns to the
    // changed state from before it: the pig, empty canvases, -2 and 7.
    undo().undo();
    undo().undo();
    finish();
    expectShapes(waveForm().blocks(), pig, "wave form before the drop");
    EXPECT_TRUE(amplitude().blocks().empty());
    EXPECT_EQ(document->frequency(), -2);
    EXPECT_EQ(document->duration(), 7);
}

TEST_F(Document, ASoundDraggedFromTheKeptSoundsOntoTheResultTakesItsRecipeBackAsOneStep)
{
    makeReady();
    act([&] { document->setDuration(1.0); });
    auto sound = create();
    // A copy is kept, so the sound in the result and the one in the toolbox are different objects
    // and the checks below can tell which of them ended up where.
    auto kept = add(std::static_pointer_cast<BTSoundBlock>(sound->copy()), workspace().toolboxToolbox());
    act([&] {
        document->setDuration(3.0);
        document->setPresetWaveForm(BTPresetWaveForms::mossieTag);
    });
    // The first move stays over the block to begin the drag there; the next carries it to the
    // result, where it is released.
    script()
        .mouseDown(*kept, platform::Point {20, 25})
        .mouseDragged(*kept, platform::Point {25, 25})
        .mouseDragged(document->resultContainer(), platform::Point {40, 40})
        .mouseUp(document->resultContainer(), platform::Point {40, 40})
        .dispatch();
    finish();
    EXPECT_EQ(document->resultContainer().blocks(), (BlockList {kept}));
    EXPECT_TRUE(workspace().toolboxToolbox().blocks().empty()) << "moved within the document";
    EXPECT_EQ(document->duration(), 1.0);
    expectShapes(waveForm().blocks(), whistle, "wave form");
    // One undo has to reverse the move out of the toolbox, the replaced result, the duration and
    // the wave form together.
    undo().undo();
    finish();
    EXPECT_EQ(document->resultContainer().blocks(), (BlockList {sound}));
    EXPECT_EQ(workspace().toolboxToolbox().blocks(), (BlockList {kept}));
    EXPECT_EQ(document->duration(), 3.0);
    expectShapes(waveForm().blocks(), mossie, "wave form");
}

TEST_F(Document, PresetsReplaceTheWaveFormAsOneUndoableStep)
{
    struct Case {
        int tag;
        // Refers to the tables above, which live as long as the program, so copying a case in the
        // loop copies no shapes.
        std::vector<Shape> const& shapes;
    };
    for (auto c : {Case {BTPresetWaveForms::pigTag, pig}, Case {BTPresetWaveForms::mossieTag, mossie},
             Case {BTPresetWaveForms::whistleTag, whistle}}) {
        // A copy of the list taken before the change; comparing with it later shows that undo
        // returns the same block objects.
        auto before = waveForm().blocks();
        act([&] { document->setPresetWaveForm(c.tag); });
        expectShapes(waveForm().blocks(), c.shapes, "preset");
        EXPECT_EQ(undo().undoActionName(), localizedString("BTChangeWaveFormUndoActionName"));
        undo().undo();
        finish();
        EXPECT_EQ(waveForm().blocks(), before) << c.tag;
        // Puts the preset back, so the next case starts from this one and not from the whistle
        // each time.
        undo().redo();
        finish();
    }
    auto before = waveForm().blocks();
    // No preset has this tag; the call must leave the very same blocks standing.
    act([&] { document->setPresetWaveForm(7); });
    EXPECT_EQ(waveForm().blocks(), before);
    EXPECT_EQ(undo().undoActionName(), localizedString("BTChangeWaveFormUndoActionName")) << "nothing new recorded";
}

TEST_F(Document, ThePresetsYieldTheirWaveForms)
{
    auto samples = [](BlockList const& blocks, uint32_t count) {
        auto canvas = BTWaveCanvas::make();
        // Matches the document's own wave form canvas, as the presets have blocks in the lower
        // half.
        canvas->setAllowsMinusValue(true);
        for (auto const& block : blocks)
            canvas->addBlock(block);
        return readAll(*canvas, count);
    };
    auto whistleSamples = samples(BTPresetWaveForms::whistle(), 400);
    // The whistle is 200 wide, so 400 samples give two to each unit. Sample 100 lies where the
    // first two blocks of 50 meet, at the upper peak, and sample 300 lies at the lower one.
    EXPECT_NEAR(whistleSamples[100], 1.0, 1e-3);
    EXPECT_NEAR(whistleSamples[300], -1.0, 1e-3);
    auto pigSamples = samples(BTPresetWaveForms::pig(), 8);
    EXPECT_EQ(pigSamples, (std::vector<double> {0.25, 0.25, 0.25, 0.25, -0.25, -0.25, -0.25, -0.25}));
    auto mossieSamples = samples(BTPresetWaveForms::mossie(), 280);
    // At one sample per unit, the first pulse covers 0 to 40 and its pause runs to 140; the second
    // pulse covers 140 to 180 and its pause runs to 280. Each index checked lies well inside its
    // stretch.
    EXPECT_GT(mossieSamples[10], 0.0) << "the first pulse";
    EXPECT_EQ(mossieSamples[90], 0.0) << "the first pause";
    EXPECT_LT(mossieSamples[150], 0.0) << "the second pulse, below";
    EXPECT_EQ(mossieSamples[250], 0.0) << "the second pause";
}

TEST_F(Document, OnlyProjectsAreReadAndWrittenAndOtherTypesFailWithTheCancelledCode)
{
    for (auto const* type : {"public.plain-text", "", "Brim Tone project"}) {
        platform::Error error;
        EXPECT_FALSE(document->dataOfType(type, &error));
        EXPECT_EQ(error.domain, platform::Error::cocoaErrorDomain) << type;
        EXPECT_EQ(error.code, 3072) << type;
        // Cleared so that the code left by the write can't satisfy the check of the read.
        error = {};
        EXPECT_FALSE(document->readFromData({}, type, &error));
        EXPECT_EQ(error.code, 3072) << type;
        EXPECT_FALSE(document->dataOfType(type, nullptr)) << "no error asked for";
    }
}

TEST_F(Document, RemovedBlocksAreKeptUntilTheyEnterAContainerAgain)
{
    auto line = add(BTLineBlock::make(), amplitude());
    act([&] { line->removeFromSuperview(); });
    // A removed block has no container to hold it, so the document does until an undo may need it;
    // once back on a canvas it leaves this list.
    EXPECT_EQ(document->retainedBlocksForUndo(), (BlockList {line}));
    undo().undo();
    EXPECT_TRUE(document->retainedBlocksForUndo().empty());
    EXPECT_EQ(amplitude().blocks(), (BlockList {line}));
    act([&] { document->setPresetWaveForm(BTPresetWaveForms::pigTag); });
    // Exactly four, because the undo above had emptied the list before the preset replaced the
    // whistle.
    EXPECT_EQ(document->retainedBlocksForUndo().size(), 4u) << "the whistle's blocks";
}

TEST_F(Document, SpacePlaysAndStopsTheSoundUnlessATextFieldEdits)
{
    makeReady();
    auto sound = create();
    auto space = [&] { script().keyDown(" ").dispatch(); };
    // The sound plays from the moment it is created, so the first press stops it and the second
    // starts it again.
    space();
    EXPECT_FALSE(sound->isPlaying());
    space();
    EXPECT_TRUE(sound->isPlaying());
    window().makeFirstResponder(document->outlets().durationField.get());
    space();
    EXPECT_TRUE(sound->isPlaying()) << "the field took the space";
    // The typed space has taken the place of the field's whole text, which shows that the key
    // arrived there.
    EXPECT_EQ(document->outlets().durationField->stringValue(), " ");
}

TEST_F(Document, ABlockDraggedIntoAnotherDocumentsWindowIsCopiedThere)
{
    auto other = openDocument();
    auto& otherWindow = *other->outlets().window;
    // Sets the second window 40 points to the right of the first, so they don't overlap and the
    // drop point lies in one of them alone.
    otherWindow.setContentOrigin(platform::Point {window().contentRect().maxX() + 40, window().contentRect().minY()});
    auto& target = other->workspace().amplitudeCanvas();
    // The conversion goes through the second window's coordinates, so it holds just for views
    // inside that window.
    auto screenPoint = [&](platform::View const& view, platform::Point point) {
        return otherWindow.convertPointToScreen(view.convertPointToView(point, nullptr));
    };
    auto block = waveForm().blocks().front();
    auto drop = screenPoint(target, platform::Point {40, target.bounds().midY()});
    script()
        .mouseDown(*block, platform::Point {20, 25})
        .mouseDragged(*block, platform::Point {25, 25})
        .mouseDraggedToScreen(drop)
        .mouseUpAtScreen(drop)
        .dispatch();
    finish();
    ASSERT_EQ(target.blocks().size(), 1u);
    EXPECT_NE(target.blocks().front(), block) << "a copy";
    EXPECT_EQ(waveForm().blocks().front(), block) << "the first document keeps its block";
    EXPECT_TRUE(other->readyToCreate()) << "the copy counts where it landed";
    EXPECT_TRUE(other->undoManager().canUndo());
    // The step belongs to the document that changed. The source kept its block, so it has nothing
    // to undo, and undoing in the other document removes the copy.
    EXPECT_FALSE(undo().canUndo()) << "the copy is the other document's step";
    other->undoManager().undo();
    finish();
    EXPECT_TRUE(target.blocks().empty());
}

TEST_F(Document, ALongSoundRendersInTheBackgroundAndANewCreateOrClosingTheWindowCancelsIt)
{
    makeReady();
    // Long enough to be rendered in the background, whereas the default 4 seconds are ready as
    // soon as Create returns. The test doesn't wait for either rendering to end; it asks whether
    // they were given up.
    act([&] { document->setDuration(60); });
    auto first = create();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isRendering()) << "a minute of sound is not waited for";
    auto second = create();
    ASSERT_NE(second, first);
    EXPECT_FALSE(first->isRendering()) << "a new Create cancels the sound it replaces";
    EXPECT_TRUE(second->isRendering());
    // The test's own pointer keeps the sound alive past the close, so it can still be asked.
    document->close();
    EXPECT_FALSE(second->isRendering()) << "closing the window cancels it";
}

TEST_F(Document, ALongSoundArrivesWholeOnTheMainThread)
{
    makeReady();
    act([&] { document->setDuration(12); });
    auto sound = create();
    ASSERT_TRUE(sound && sound->isRendering());
    // There is no partial clip to be had: it stays null until the rendering is complete.
    EXPECT_EQ(sound->audioClip(), nullptr);
    // Turning the run loop is what lets the finished sound be delivered to this thread; if it did
    // not arrive, the test would stay in this loop.
    while (sound->isRendering())
        runLoop.runOnce();
    ASSERT_TRUE(sound->audioClip());
    // 12 seconds at 44100 samples each, 529200 in all, so nothing was cut off on the way.
    EXPECT_EQ(sound->audioClip()->sampleCount(), 12u * 44100u);
}
