#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "blocks/BTBlock.h"
#include "blocks/BTBlockKeeper.h"
#include "containers/BTDocumentSelection.h"
#include "containers/BTResultController.h"
#include "document/BTDocumentOutlets.h"
#include "document/BTProject.h"
#include "document/BTProjectFile.h"
#include "platform/controls/ChangeSignal.h"
#include "platform/document/Document.h"
#include "platform/document/DocumentController.h"
#include "platform/notify/Subscription.h"

class BTWorkspace;

// The project document, one per project window: its workspace of three canvases and four toolboxes, the result
// container, and the two settings of a sound to create, its duration in seconds and its pitch in octaves around
// 80 Hz. It creates, shows and plays sounds, offers the preset wave forms, takes a dropped sound's recipe back into
// the workspace, keeps removed blocks alive while undo may bring them back, and tells the window whether a sound
// can be created. Main thread only.
class BTDocument : public platform::Document,
                   public BTBlockKeeper,
                   public BTDocumentSelection,
                   public BTResultController {
    struct Private { };

public:
    static constexpr char const* windowNibName = "BTDocument";
    // The frequency setting the window's controls take, in octaves either way.
    static constexpr double largestFrequency = 8.0;
    static constexpr double defaultDuration = 4.0;
    static constexpr double defaultFrequency = 2.5;

    static std::shared_ptr<BTDocument> make();
    // The project type, whose documents the document controller makes as BTDocuments.
    static platform::DocumentController::DocumentType documentType();
    explicit BTDocument(Private);
    ~BTDocument() override;
    std::shared_ptr<BTDocument> sharedDocument();

    // The parts of the window, connected by its description.
    BTDocumentOutlets& outlets() { return _outlets; }
    BTDocumentOutlets const& outlets() const { return _outlets; }
    // Exists once the window is loaded.
    BTWorkspace& workspace() const { return *_workspace; }
    BTResultContainer& resultContainer() const { return *_outlets.resultContainer; }

    // Loads the window description, then builds the workspace.
    void makeWindowControllers() override;
    // Builds the workspace with undo registration off and starts following the containers' block counts.
    void awakeFromNib();
    // Shows the window, then reads the project file it was opened with, or applies the defaults of a new project;
    // nothing can undo either. A file that can't be read is told in an alert, and the document closes.
    void showWindows() override;
    // Only projects; any other type fails with the code of a cancelled operation, which shows no alert. The bytes
    // are read once the window shows, under its progress panel; a revert reads them at once, and a file that
    // can't be read changes nothing.
    bool readFromData(std::span<std::byte const> data, std::string const& typeName, platform::Error* error) override;
    std::optional<std::vector<std::byte>> dataOfType(std::string const& typeName, platform::Error* error) override;
    bool revertToContentsOfURL(
        std::filesystem::path const& url, std::string const& typeName, platform::Error* error) override;
    // Stops the sounds that play before the window goes.
    void close() override;

    // Renders a sound from the three canvases and the settings, shows it in the result container and plays it,
    // as one undoable step. A duration beyond the longest sound is refused with a message.
    void createSound();
    // What the project file holds of the window as it stands.
    BTProject project() const;
    // Replaces the wave form canvas's blocks by the preset of the tag (BTPresetWaveForms); other tags change nothing.
    void setPresetWaveForm(int tag);
    void showToolboxHelp();
    // Plays the result sound, or stops it while it plays.
    void playOrStopSound();
    bool isPlayingSound() const;
    // Whether sounds play silently for want of an output device.
    bool isOutputSilent() const;
    platform::ChangeSignal& outputChanged() { return _outputChanged; }
    // Opens the output device again: a sound that plays goes on from where it is, on the device if it is there now.
    void retryOutput();
    // How long the last createSound took, by the run loop's clock; none before the first.
    std::optional<double> lastCreationTime() const { return _lastCreationTime; }

    double duration() const { return _duration; }
    // Undoable; equal values change nothing. The document sets no bounds: the window's controls do.
    void setDuration(double duration);
    double frequency() const { return _frequency; }
    void setFrequency(double frequency);
    bool readyToCreate() const { return _readyToCreate; }
    platform::ChangeSignal& durationChanged() { return _durationChanged; }
    platform::ChangeSignal& frequencyChanged() { return _frequencyChanged; }
    platform::ChangeSignal& readyToCreateChanged() { return _readyToCreateChanged; }
    // A sound was created.
    platform::ChangeSignal& soundCreated() { return _soundCreated; }

    // Every container of the window: the canvases, the toolboxes and the result container.
    void setAllBlocksSelected(bool selected) override;
    void resultContainerSoundBlockDropped(std::shared_ptr<BTSoundBlock> soundBlock) override;
    void retainBlockForUndo(std::shared_ptr<BTBlock> block) override;
    void releaseBlockRetainedForUndo(BTBlock const& block) override;
    void releaseAllBlocksRetainedForUndo() { _retainedBlocksForUndo.clear(); }
    BlockList const& retainedBlocksForUndo() const { return _retainedBlocksForUndo; }
    // Ready while the wave form and amplitude canvases both hold a block.
    void updateReadyToCreate();

private:
    std::vector<std::byte> encodeProject() const;
    // Reads the whole file under the progress panel before the workspace changes; false and the error when it can't.
    bool decodeProject(std::span<std::byte const> data, platform::Error* error);
    void applyProject(BTProject const& project);
    // The text for key with the document's name and the reason put in.
    std::string failureText(char const* key, std::string const& reason) const;
    void setReadyToCreate(bool ready);
    void observeBlockCounts();
    void nameUndoAction(char const* key);
    void changeSetting(double& setting, double value, char const* actionNameKey, void (BTDocument::*setter)(double),
        platform::ChangeSignal& changed);
    void stopSounds();
    void cancelRenderingOfResultSound();

    BTDocumentOutlets _outlets;
    std::unique_ptr<BTWorkspace> _workspace;
    double _frequency = 0;
    double _duration = 0;
    bool _readyToCreate = false;
    bool _hasShownWindows = false;
    // A project file read before the window showed, not yet decoded.
    std::optional<std::vector<std::byte>> _data;
    BlockList _retainedBlocksForUndo;
    std::optional<double> _lastCreationTime;
    platform::ChangeSignal _durationChanged;
    platform::ChangeSignal _frequencyChanged;
    platform::ChangeSignal _readyToCreateChanged;
    platform::ChangeSignal _soundCreated;
    platform::ChangeSignal _outputChanged;
    platform::Subscription _outputObservation;
    std::vector<platform::Subscription> _blockCountObservations;
};
