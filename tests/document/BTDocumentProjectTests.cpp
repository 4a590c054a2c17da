/*
 * Drives project files through a whole round: a document is filled by edits, saved through a
 * scripted panel, opened again through the controller, and compared with what it was before.
 * Projects are compared as JSON text and sounds as sample bits, both taken before the first
 * document closes. The damaged and overlong cases skip the save and put bytes straight on disk.
 * The fixture's folder and scripted alerts are shared by these helpers; an alert's answer has to
 * be queued before the step that raises it, and the run loop turned before results that arrive
 * later are looked at.
 */
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "DocumentFixture.h"
#include "ProjectTestSupport.h"
#include "document/BTProjectJson.h"
#include "platform/controls/ProgressIndicator.h"
#include "platform/host/offscreen/ScriptedAlerts.h"
#include "platform/host/offscreen/ScriptedOpenPanel.h"
#include "platform/host/offscreen/ScriptedSavePanel.h"
#include "platform/panels/Sheet.h"
#include "platform/resources/LocalizedStrings.h"
#include "support/FileSizeLimit.h"
#include "support/TemporaryFolder.h"

namespace {

// Shows nothing, but hears each time the window is to be drawn at once, and notes how far the progress bar of the
// sheet over its content was then.
class ProgressRecordingHost : public platform::WindowHost {
public:
    ProgressRecordingHost(platform::Window& window, std::vector<double>& shown)
        : _window(window)
        , _shown(shown)
    {
    }
    // Walks the direct children of the content view for a sheet and takes the last subview of its
    // panel as the progress bar. The cast is to a reference, so a panel that ends in some other
    // view throws std::bad_cast here instead of recording nothing. With no sheet up, a draw leaves
    // the list as it was.
    void displayIfNeeded() override
    {
        for (auto const& view : _window.contentView()->subviews())
            if (auto* sheet = dynamic_cast<platform::Sheet*>(view.get()))
                _shown.push_back(
                    dynamic_cast<platform::ProgressIndicator&>(*sheet->panel().subviews().back()).doubleValue());
    }
    void invalidate(platform::Rect) override { }
    // Returns at once, so a loop that waits through this host would spin rather than sleep.
    void waitForEvents(platform::Window&, platform::EventMask) override { }
    void startPeriodicEvents(double, double) override { }
    void stopPeriodicEvents() override { }

private:
    // The window owns this host, so a plain reference back avoids a cycle of ownership.
    platform::Window& _window;
    // Belongs to the test and has to outlive the drawing of the window.
    std::vector<double>& _shown;
};

class DocumentProject : public DocumentFixture {
protected:
    // Every kind of block on the canvases and among the kept sounds, and a created sound, as the user would.
    void fill(BTDocument& filled)
    {
        auto project = everyKindProject();
        act([&] {
            filled.workspace().waveFormCanvas().setBlocks(project.waveFormBlocks);
            filled.workspace().amplitudeCanvas().setBlocks(project.amplitudeBlocks);
            filled.workspace().frequencyCanvas().setBlocks(project.frequencyBlocks);
            filled.workspace().toolboxToolbox().setBlocks(project.toolboxBlocks);
            filled.setDuration(project.duration);
            filled.setFrequency(project.frequency);
        });
        // A second act, after the canvases and settings are in place, because the sound is
        // rendered from what they hold at that moment.
        act([&] { filled.createSound(); });
    }
    // Save As with the name typed into the panel.
    void saveAs(BTDocument& saved, std::string const& name)
    {
        // The panel has to exist, with its answer ready, before the save asks for a path; the turn
        // of the run loop lets the save go through before anything is checked. A failed ASSERT
        // leaves just this helper, and the calling test goes on.
        platform::ScriptedSavePanel panel;
        panel.choosePath(folder / name);
        saved.saveDocumentAs();
        runLoop.runOnce();
        ASSERT_EQ(panel.shown().size(), 1u);
        EXPECT_EQ(panel.shown().front().requiredFileType, "brimtone");
    }
    // Open… of the path; the document it opened, or none.
    std::shared_ptr<BTDocument> open(std::filesystem::path const& path)
    {
        // A refused file is recognised by the controller's list not having grown, so this count
        // must be taken before the call.
        auto before = controller().documents().size();
        platform::ScriptedOpenPanel panel;
        panel.choosePath(path.string());
        controller().openDocument();
        EXPECT_EQ(panel.shown(), (std::vector<std::vector<std::string>> {{"brimtone"}})) << "offered first";
        if (controller().documents().size() == before)
            return nullptr;
        // Relies on the controller adding a new document at the end of its list; the static cast
        // makes no check of its type.
        return std::static_pointer_cast<BTDocument>(controller().documents().back());
    }
    static std::string json(BTDocument const& described) { return BTProjectJson::describe(described.project()); }
    static bool hasSheet(BTDocument const& shown)
    {
        // A sheet hangs directly in the content view, so looking one level deep is enough.
        auto const& views = shown.outlets().window->contentView()->subviews();
        return std::any_of(views.begin(), views.end(),
            [](auto const& view) { return dynamic_cast<platform::Sheet*>(view.get()) != nullptr; });
    }
    void write(std::filesystem::path const& path, std::vector<std::byte> const& bytes)
    {
        // Opening truncates, so a path can be written again with shorter contents. The temporary
        // stream closes at the end of the statement, which puts the bytes on disk before the
        // caller opens the file.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<char const*>(bytes.data()), bytes.size());
    }

    TemporaryFolder folder;
    platform::ScriptedAlerts alerts;
};

} // namespace

TEST_F(DocumentProject, ASavedProjectOpensAgainEqualInEveryFieldAndRendersTheSameSamples)
{
    fill(*document);
    saveAs(*document, "Song");
    auto const path = folder.path() / "Song.brimtone";
    ASSERT_TRUE(std::filesystem::exists(path)) << "Save adds the extension";
    EXPECT_EQ(document->fileURL(), path);
    EXPECT_FALSE(document->isDocumentEdited());
    // Text and samples are copied out here because the document is closed before the comparison.
    auto const saved = json(*document);
    auto const savedSound = sampleBits(*document->resultContainer().soundBlock()->audioClip());
    document->close();

    auto opened = open(path);
    ASSERT_TRUE(opened);
    EXPECT_TRUE(alerts.shown().empty());
    EXPECT_EQ(json(*opened), saved);
    EXPECT_EQ(sampleBits(*opened->resultContainer().soundBlock()->audioClip()), savedSound);
    EXPECT_FALSE(opened->undoManager().canUndo()) << "reading can't be undone";
    EXPECT_FALSE(opened->isDocumentEdited());
    EXPECT_TRUE(opened->readyToCreate());
    EXPECT_FALSE(hasSheet(*opened)) << "the progress panel is gone";
    // Renders afresh from the canvases that were read, so a canvas that came back different would
    // show even where the sound block matched.
    act([&] { opened->createSound(); });
    EXPECT_EQ(sampleBits(*opened->resultContainer().soundBlock()->audioClip()), savedSound)
        << "Create makes the same sound of the same canvases";
}

TEST_F(DocumentProject, TheProgressSheetShowsOverTheWindowWhileTheSoundsRender)
{
    fill(*document);
    saveAs(*document, "Song");
    document->close();
    std::vector<double> shown;
    // Set after the first document has closed and before the open, so that the new window has the
    // recording host by the time reading starts to draw progress.
    controller().setWindowPresenter([&](std::shared_ptr<platform::Window> window) {
        window->setHost(std::make_unique<ProgressRecordingHost>(*window, shown));
    });
    auto opened = open(folder.path() / "Song.brimtone");
    ASSERT_TRUE(opened);
    ASSERT_GT(shown.size(), 4u) << "as it begins, then after each of the sounds";
    EXPECT_EQ(shown.front(), 0.0);
    // Equal neighbours pass, so drawing twice at the same progress does no harm; a bar that moves
    // back fails.
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_EQ(shown.back(), 1.0);
    EXPECT_FALSE(hasSheet(*opened)) << "closed when done";
}

TEST_F(DocumentProject, AnEmptyResultAndANewProjectReadBackAsTheyWere)
{
    saveAs(*document, "New.brimtone");
    auto const saved = json(*document);
    document->close();
    auto opened = open(folder.path() / "New.brimtone");
    ASSERT_TRUE(opened);
    EXPECT_EQ(json(*opened), saved);
    EXPECT_FALSE(opened->resultContainer().soundBlock());
    // Asked for directly as well, so the check of the defaults doesn't depend on what the JSON
    // text includes.
    EXPECT_EQ(opened->duration(), BTDocument::defaultDuration);
    EXPECT_EQ(opened->frequency(), BTDocument::defaultFrequency);
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "New.brimtone")) << "an extension typed stays single";
    EXPECT_EQ(folder.names(), std::vector<std::string> {"New.brimtone"});
}

TEST_F(DocumentProject, ADamagedFileIsToldInOneAlertAndLeavesNoDocument)
{
    auto whole = BTProjectFile::encode(everyKindProject());
    struct Case {
        char const* what;
        std::vector<std::byte> bytes;
    };
    // Each case breaks the file at another level: no bytes, half an archive, an archive whose wave
    // form list holds a string object in place of a block, and one whose duration is infinite.
    Case const cases[] = {
        {"empty", {}},
        {"truncated", {whole.begin(), whole.begin() + whole.size() / 2}},
        {"no block", waveFormFile({StoredObject::make("NSString", [](platform::KeyedArchiver&) {})})},
        {"not finite", archiveWith([](platform::KeyedArchiver& archiver) {
             archiver.encodeDouble("duration", std::numeric_limits<double>::infinity());
         })},
    };
    for (auto const& c : cases) {
        auto const path = folder.path() / "Damaged.brimtone";
        write(path, c.bytes);
        alerts.press(0);
        EXPECT_FALSE(open(path)) << c.what;
        ASSERT_TRUE(alerts.isDone()) << c.what;
        auto const& told = alerts.shown().back().messageText;
        // Searching backwards from position 0 can match just at the start, so this asks whether
        // the message begins with these words; the reason that follows is left open.
        EXPECT_EQ(told.rfind("The project \u201CDamaged.brimtone\u201D can't be opened: ", 0), 0u) << told;
        EXPECT_EQ(controller().documents().size(), 1u) << c.what;
        // Windows are counted after a turn of the run loop, when work put off until then has been
        // done.
        runLoop.runOnce();
        auto const& windows = platform::Window::orderedWindows();
        EXPECT_EQ(std::count_if(windows.begin(), windows.end(), [](auto* w) { return w->isVisible(); }), 1)
            << c.what << ": only the untitled document's window";
    }
    // The alerts add up over the loop, so four cases must have left four.
    EXPECT_EQ(alerts.shown().size(), std::size(cases)) << "one alert each";
}

TEST_F(DocumentProject, ADurationBeyondTheLongestSoundOpensAndCreateSaysWhy)
{
    auto const path = folder.path() / "Long.brimtone";
    write(path, archiveWith([](platform::KeyedArchiver& archiver) {
        // One line on each of these two canvases makes the project ready, which leaves the
        // duration as the one reason to refuse the sound.
        archiver.encodeList("waveFormBlocks", Objects {line(0, 1)});
        archiver.encodeList("amplitudeBlocks", Objects {line(1, 1)});
        archiver.encodeDouble("duration", 1e9);
    }));
    auto opened = open(path);
    ASSERT_TRUE(opened);
    // A finite length is read as it stands, unlike the infinite one above; the limit applies when
    // a sound is created.
    EXPECT_EQ(opened->duration(), 1e9);
    alerts.press(0);
    act([&] { opened->createSound(); });
    runLoop.runOnce();
    ASSERT_EQ(alerts.shown().size(), 1u);
    EXPECT_NE(alerts.shown().front().messageText.find("1e+09 seconds"), std::string::npos)
        << alerts.shown().front().messageText;
    EXPECT_FALSE(opened->resultContainer().soundBlock());
}

TEST_F(DocumentProject, AFailedSaveKeepsTheOldFileAndSaysWhy)
{
    saveAs(*document, "Song");
    auto const path = folder.path() / "Song.brimtone";
    auto const old = BTProjectFile::read(path);
    fill(*document);
    alerts.press(0);
    {
        // The limit is the size of the file already there. The filled project needs more room than
        // the empty one, so writing it fails part way. The inner scope lifts the limit before the
        // checks read the folder again.
        FileSizeLimit limit(old.size());
        document->saveDocument();
        runLoop.runOnce();
    }
    ASSERT_EQ(alerts.shown().size(), 1u);
    EXPECT_NE(alerts.shown().front().messageText.find("Song.brimtone"), std::string::npos)
        << alerts.shown().front().messageText;
    EXPECT_EQ(BTProjectFile::read(path), old);
    EXPECT_EQ(folder.names(), std::vector<std::string> {"Song.brimtone"}) << "no temporary file is left";
    EXPECT_TRUE(document->isDocumentEdited()) << "nothing is lost";
}

TEST_F(DocumentProject, RevertReadsTheFileAgainAndADamagedOneChangesNothing)
{
    saveAs(*document, "Song");
    auto const path = folder.path() / "Song.brimtone";
    auto const saved = json(*document);
    fill(*document);
    platform::Error error;
    ASSERT_TRUE(document->revertToContentsOfURL(path, BTProjectFile::typeName, &error)) << error.description;
    EXPECT_EQ(json(*document), saved);
    // The history goes too, since its steps belong to contents that reverting has replaced.
    EXPECT_FALSE(document->undoManager().canUndo());

    // Fresh edits give the failing revert something to lose: both the contents and the undo steps
    // must outlast it.
    fill(*document);
    auto const edited = json(*document);
    write(path, {});
    EXPECT_FALSE(document->revertToContentsOfURL(path, BTProjectFile::typeName, &error));
    EXPECT_NE(error.description.find("can't be opened"), std::string::npos) << error.description;
    EXPECT_EQ(json(*document), edited);
    EXPECT_TRUE(document->undoManager().canUndo()) << "the edits can still be undone";
    EXPECT_FALSE(hasSheet(*document));
}
