/*
 * Ties a project window's canvases, settings and result sound to undo, to the project file and to
 * sound creation. Loading the window fills the outlets, the workspace is then built into them, and
 * the first showing either decodes the file bytes kept until then or applies the defaults. Later
 * changes go through setters that record undo steps, while loading and the defaults run with
 * registration paused. Changes of block counts come back as notifications, from which the document
 * works out whether a sound can be created.
 */
#include "document/BTDocument.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "blocks/BTSoundBlock.h"
#include "containers/BTDummyBlock.h"
#include "containers/BTResultContainer.h"
#include "containers/BTToolbox.h"
#include "containers/BTWaveCanvas.h"
#include "document/BTDocumentWindow.h"
#include "document/BTDocumentWindowController.h"
#include "document/BTPresetWaveForms.h"
#include "document/BTProgressPanelController.h"
#include "document/BTProjectFile.h"
#include "document/BTSoundCreation.h"
#include "document/BTSoundLimits.h"
#include "document/BTWorkspace.h"
#include "platform/archive/ArchiveError.h"
#include "platform/audio/AudioOutputUnit.h"
#include "platform/controls/ProgressIndicator.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/panels/Sheet.h"
#include "platform/resources/HelpViewer.h"
#include "platform/resources/LocalizedStrings.h"
#include "platform/resources/WindowDescriptions.h"
#include "platform/runloop/RunLoop.h"
#include "platform/view/Window.h"
#include "synthesis/BTAudioClip.h"

using platform::Error;

namespace {

// Runs during static initialisation, so the builder is already known by name when
// makeWindowControllers loads the window.
bool const registered = platform::WindowDescriptions::add(BTDocument::windowNibName, &BTDocumentWindow::build);

// Copies each block, so that a canvas can take the result without sharing blocks with the list it
// came from.
BlockList deepCopy(BlockList const& blocks)
{
    BlockList copies;
    for (auto const& block : blocks)
        copies.push_back(block->copy());
    return copies;
}

// The placeholder of a drag in progress is no block of the user's.
bool holdsBlock(BTBlockContainer const& container)
{
    auto blocks = container.blocks();
    return std::any_of(blocks.begin(), blocks.end(),
        [](auto const& block) { return dynamic_cast<BTDummyBlock*>(block.get()) == nullptr; });
}

// Walks the whole view tree below the view, so it reaches sounds wherever they lie in the window,
// not just the one in the result container.
void stopSoundsWithin(platform::View& view)
{
    if (auto* sound = dynamic_cast<BTSoundBlock*>(&view))
        sound->stop();
    for (auto const& subview : view.subviews())
        stopSoundsWithin(*subview);
}

// The blocks the user put there, without the placeholder of a drag in progress.
BlockList storedBlocks(BTBlockContainer const& container)
{
    auto blocks = container.blocks();
    std::erase_if(blocks, [](auto const& block) { return dynamic_cast<BTDummyBlock*>(block.get()) != nullptr; });
    return blocks;
}

} // namespace

std::shared_ptr<BTDocument> BTDocument::make()
{
    // Private can be named only inside the class, which leaves make as the way in from outside
    // while make_shared can still call the public constructor.
    return std::make_shared<BTDocument>(Private {});
}

platform::DocumentController::DocumentType BTDocument::documentType()
{
    return {BTProjectFile::typeName, BTProjectFile::extension, [] { return make(); }};
}

BTDocument::BTDocument(Private)
    : _outputObservation(platform::NotificationCenter::defaultCenter().addObserver(
        platform::AudioOutputUnit::systemOutputDidChangeNotification, nullptr,
        [this](platform::Notification const&) { _outputChanged.notify(); }))
{
}

BTDocument::~BTDocument()
{
    // The container is shared and may outlive the document, and it must not keep a pointer to a
    // destroyed controller.
    if (_outlets.resultContainer)
        _outlets.resultContainer->setController(nullptr);
}

std::shared_ptr<BTDocument> BTDocument::sharedDocument()
{
    // Works only while a shared_ptr owns the document, as one from make does; it must not be
    // called from the constructor.
    return std::static_pointer_cast<BTDocument>(shared_from_this());
}

void BTDocument::makeWindowControllers()
{
    // The order matters: loading connects the outlets, the window controller needs the window
    // among them, and awakeFromNib dereferences the scroll views and the result container.
    platform::WindowDescriptions::load(windowNibName, *this);
    addWindowController(std::make_unique<BTDocumentWindowController>(_outlets.window));
    awakeFromNib();
}

void BTDocument::awakeFromNib()
{
    {
        // The inner scope ends the pause once the workspace stands, so that filling the toolboxes
        // leaves no undo step but later changes are recorded.
        platform::UndoRegistrationPause pause(&undoManager());
        _workspace = std::make_unique<BTWorkspace>(
            BTWorkspace::ScrollViews {*_outlets.waveFormScrollView, *_outlets.frequencyScrollView,
                *_outlets.amplitudeScrollView, *_outlets.sineScrollView, *_outlets.lineScrollView,
                *_outlets.otherScrollView, *_outlets.toolboxScrollView},
            &undoManager());
        _outlets.resultContainer->setController(this);
    }
    // Observing starts before showWindows puts the first blocks in, so their arrival updates the
    // ready state, which starts out false.
    observeBlockCounts();
}

void BTDocument::observeBlockCounts()
{
    BTBlockContainer const* observed[] = {&_workspace->waveFormCanvas(), &_workspace->frequencyCanvas(),
        &_workspace->amplitudeCanvas(), &_workspace->toolboxToolbox(), _outlets.resultContainer.get()};
    for (auto const* container : observed) {
        // Only two of these containers decide readiness. A notification from one of the others
        // just recomputes the same answer, and updateReadyToCreate then tells nobody.
        _blockCountObservations.push_back(
            platform::NotificationCenter::defaultCenter().addObserver(BTBlockContainer::blockCountDidChangeNotification,
                container, [this](platform::Notification const&) { updateReadyToCreate(); }));
    }
}

void BTDocument::showWindows()
{
    Document::showWindows();
    // Only the first showing loads or sets defaults; a later one must not overwrite the user's
    // work.
    if (std::exchange(_hasShownWindows, true))
        return;
    // Takes the bytes out of the member, so they are freed once decoded and cannot be applied a
    // second time.
    if (auto data = std::exchange(_data, std::nullopt)) {
        Error error;
        if (!decodeProject(*data, &error)) {
            // Nothing of the file is shown: the window goes before the user is told why.
            close();
            presentError(error, nullptr);
        }
        return;
    }
    // The setters below would otherwise leave undo steps in a new, untouched project.
    platform::UndoRegistrationPause pause(&undoManager());
    setPresetWaveForm(BTPresetWaveForms::whistleTag);
    setDuration(defaultDuration);
    setFrequency(defaultFrequency);
}

bool BTDocument::readFromData(std::span<std::byte const> data, std::string const& typeName, Error* error)
{
    if (typeName != BTProjectFile::typeName) {
        platform::report(error, Error::userCancelled());
        return false;
    }
    // Once the window has been shown, as in a revert, there is a workspace to change and the
    // caller needs the real result now. Before that, success means only that the bytes were kept;
    // a decoding error appears in showWindows.
    if (_hasShownWindows)
        return decodeProject(data, error);
    // The span does not own its bytes, so they are copied to last until the window shows.
    _data.emplace(data.begin(), data.end());
    return true;
}

std::optional<std::vector<std::byte>> BTDocument::dataOfType(std::string const& typeName, Error* error)
{
    if (typeName != BTProjectFile::typeName) {
        platform::report(error, Error::userCancelled());
        return std::nullopt;
    }
    // Only archive errors become a message for the user; other exceptions pass on to the caller.
    try {
        return encodeProject();
    } catch (platform::ArchiveError const& failure) {
        platform::report(error, Error::withDescription(failureText("BTProjectCannotBeSaved", failure.what())));
        return std::nullopt;
    }
}

BTProject BTDocument::project() const
{
    return {storedBlocks(_workspace->waveFormCanvas()), storedBlocks(_workspace->frequencyCanvas()),
        storedBlocks(_workspace->amplitudeCanvas()), _duration, _frequency, resultContainer().soundBlock(),
        storedBlocks(_workspace->toolboxToolbox())};
}

std::vector<std::byte> BTDocument::encodeProject() const
{
    return BTProjectFile::encode(project());
}

bool BTDocument::decodeProject(std::span<std::byte const> data, Error* error)
{
    BTProgressPanelController progress;
    // Needs a loaded window: the pointer is dereferenced unchecked.
    auto& window = *windowForSheet();
    auto sheet = std::make_shared<platform::Sheet>(progress.panel());
    sheet->beginSheet(window);
    // Decoding keeps the main thread busy, so the sheet is drawn explicitly here and again after
    // each progress report instead of waiting for the run loop.
    window.displayIfNeeded();
    std::optional<BTProject> read;
    try {
        read = BTProjectFile::decode(data, [&](double fraction) {
            progress.progressIndicator().setDoubleValue(fraction);
            window.displayIfNeeded();
        });
    } catch (platform::ArchiveError const& refused) {
        // Leaves read empty and falls through to the common endSheet below, whereas an unexpected
        // exception must end the sheet itself before it goes on. Either way the window is not left
        // blocked by the sheet, and the workspace is untouched.
        platform::report(error, Error::withDescription(failureText("BTProjectCannotBeOpened", refused.what())));
    } catch (...) {
        sheet->endSheet();
        throw;
    }
    sheet->endSheet();
    if (read)
        applyProject(*read);
    return read.has_value();
}

// The stock toolboxes stay as the workspace built them: a file holds none of theirs.
void BTDocument::applyProject(BTProject const& project)
{
    // Covers the two settings as well as the blocks, since changeSetting registers an undo step
    // for each changed value.
    platform::UndoRegistrationPause pause(&undoManager());
    // Comes before the blocks are replaced, because stopSounds finds sounds by walking the
    // window's views and would miss those already taken out.
    stopSounds();
    _workspace->waveFormCanvas().setBlocks(project.waveFormBlocks);
    _workspace->frequencyCanvas().setBlocks(project.frequencyBlocks);
    _workspace->amplitudeCanvas().setBlocks(project.amplitudeBlocks);
    _workspace->toolboxToolbox().setBlocks(project.toolboxBlocks);
    resultContainer().setSoundBlock(project.resultBlock);
    setDuration(project.duration);
    setFrequency(project.frequency);
}

std::string BTDocument::failureText(char const* key, std::string const& reason) const
{
    auto text = platform::localizedString(key, "%name%", "\u201C" + displayName() + "\u201D");
    // The reason goes in after the name has been substituted; 8 is the length of "%reason%". A
    // text without that placeholder is returned as it is.
    auto at = text.find("%reason%");
    return at == std::string::npos ? text : text.replace(at, 8, reason);
}

bool BTDocument::revertToContentsOfURL(std::filesystem::path const& url, std::string const& typeName, Error* error)
{
    if (!Document::revertToContentsOfURL(url, typeName, error))
        return false;
    // Reached only after a successful revert. When the revert fails the held blocks stay, as
    // earlier undo steps may still bring them back.
    releaseAllBlocksRetainedForUndo();
    return true;
}

void BTDocument::close()
{
    // Both steps need the result container and the window's content view, so they come before the
    // base class closes the window.
    cancelRenderingOfResultSound();
    stopSounds();
    Document::close();
}

void BTDocument::stopSounds()
{
    // There may be no window yet, or one without content; then there is nothing to stop.
    if (auto* content = _outlets.window ? _outlets.window->contentView() : nullptr)
        stopSoundsWithin(*content);
}

void BTDocument::createSound()
{
    if (!BTSoundCreation::isWithinLongestSound(_duration)) {
        char seconds[32];
        // %g drops trailing zeros, so 90.0 reads "90" and 90.5 reads "90.5".
        std::snprintf(seconds, sizeof seconds, "%g", _duration);
        presentError(Error::withDescription(platform::localizedString("BTSoundTooLong", "%seconds%", seconds)));
        return;
    }
    double start = platform::RunLoop::main().now();
    // Must come before setSoundBlock below, since the old sound is reached through the result
    // container.
    cancelRenderingOfResultSound();
    // A long sound renders off the main thread, showing its progress in the result container, so the window stays
    // usable.
    auto sound = BTSoundCreation::make(_workspace->waveFormCanvas().blocks(), _workspace->amplitudeCanvas().blocks(),
        _workspace->frequencyCanvas().blocks(), _duration, _frequency,
        BTSoundBlock::Rendering::InTheBackgroundWhenLong);
    nameUndoAction("BTCreateSoundUndoActionName");
    resultContainer().setSoundBlock(sound);
    sound->play();
    // The time covers making the sound, showing it and starting it; rendering that continues in
    // the background is not waited for and so not counted.
    _lastCreationTime = platform::RunLoop::main().now() - start;
    _soundCreated.notify();
}

// A sound still rendering when it is replaced or its window closes is not waited for; play renders it again.
void BTDocument::cancelRenderingOfResultSound()
{
    if (auto sound = resultContainer().soundBlock(); sound && sound->isRendering())
        sound->cancelRendering();
}

void BTDocument::setPresetWaveForm(int tag)
{
    nameUndoAction("BTChangeWaveFormUndoActionName");
    if (auto preset = BTPresetWaveForms::withTag(tag))
        _workspace->waveFormCanvas().setBlocks(*preset);
}

void BTDocument::showToolboxHelp()
{
    platform::HelpViewer::openHelpAnchor("Toolbox Help", platform::localizedString("CFBundleHelpBookName"));
}

void BTDocument::playOrStopSound()
{
    auto sound = resultContainer().soundBlock();
    if (!sound)
        return;
    if (sound->isPlaying())
        sound->stop();
    else
        sound->play();
}

bool BTDocument::isOutputSilent() const
{
    return platform::AudioOutputUnit::isSystemOutputSilent();
}

void BTDocument::retryOutput()
{
    auto sound = resultContainer().soundBlock();
    if (!sound || !sound->isPlaying()) {
        // With nothing playing, the output is retried directly; a playing sound is instead stopped
        // and started again below.
        platform::AudioOutputUnit::retrySystemOutput();
        return;
    }
    sound->stop();
    sound->play();
}

bool BTDocument::isPlayingSound() const
{
    // Checks the outlet itself, because resultContainer() dereferences it and this may be asked
    // before the window is loaded.
    auto sound = _outlets.resultContainer ? _outlets.resultContainer->soundBlock() : nullptr;
    return sound && sound->isPlaying();
}

void BTDocument::setDuration(double duration)
{
    changeSetting(_duration, duration, "BTChangeDurationUndoActionName", &BTDocument::setDuration, _durationChanged);
}

void BTDocument::setFrequency(double frequency)
{
    changeSetting(
        _frequency, frequency, "BTChangeFrequencyUndoActionName", &BTDocument::setFrequency, _frequencyChanged);
}

// Undo sets the old value back through the same setter, which records the redo.
void BTDocument::changeSetting(double& setting, double value, char const* actionNameKey,
    void (BTDocument::*setter)(double), platform::ChangeSignal& changed)
{
    if (value == setting)
        return;
    nameUndoAction(actionNameKey);
    // The old value is captured before the assignment below. Going from 4 to 6 records
    // setDuration(4); undoing calls it, which records setDuration(6) for redo. The weak pointer
    // keeps the undo step from holding the document alive, and the step does nothing once the
    // document is gone.
    undoManager().registerUndo(this, [weak = weak_from_this(), setter, old = setting] {
        if (auto self = std::static_pointer_cast<BTDocument>(weak.lock()))
            ((*self).*setter)(old);
    });
    setting = value;
    // Sent after the assignment, so listeners that read the setting get the new value.
    changed.notify();
}

// While registration is off nothing is recorded, and a name would go to the step before.
void BTDocument::nameUndoAction(char const* key)
{
    if (undoManager().isUndoRegistrationEnabled())
        undoManager().setActionName(platform::localizedString(key));
}

void BTDocument::setAllBlocksSelected(bool selected)
{
    for (auto* container : _workspace->containers())
        container->setAllBlocksSelected(selected);
    // The result container belongs to the window, not to the workspace's list, and needs its own
    // call.
    resultContainer().setAllBlocksSelected(selected);
}

void BTDocument::resultContainerSoundBlockDropped(std::shared_ptr<BTSoundBlock> soundBlock)
{
    // The canvases get copies, so editing them afterwards leaves the dropped sound's own recipe
    // unchanged.
    _workspace->waveFormCanvas().setBlocks(deepCopy(*soundBlock->waveFormBlocks()));
    _workspace->frequencyCanvas().setBlocks(deepCopy(*soundBlock->frequencyBlocks()));
    _workspace->amplitudeCanvas().setBlocks(deepCopy(*soundBlock->amplitudeBlocks()));
    // Turns hertz back into octaves around the base: with a base of 80 Hz, 160 Hz gives 1, 80 Hz
    // gives 0 and 40 Hz gives -1.
    setFrequency(std::log2(soundBlock->middleFrequency() / BTSoundCreation::baseFrequency));
    setDuration(soundBlock->sampleCount() / btsoundlimits::samplingRate);
}

// A sound taken away stops: nothing would be left to show that it plays, or to stop it with.
void BTDocument::retainBlockForUndo(std::shared_ptr<BTBlock> block)
{
    if (auto* sound = dynamic_cast<BTSoundBlock*>(block.get()))
        sound->stop();
    // A block is held once however often it is handed in, so a single release lets it go.
    auto held = std::find(_retainedBlocksForUndo.begin(), _retainedBlocksForUndo.end(), block);
    if (held == _retainedBlocksForUndo.end())
        _retainedBlocksForUndo.push_back(std::move(block));
}

void BTDocument::releaseBlockRetainedForUndo(BTBlock const& block)
{
    // Compares addresses, not contents; a block that is not held changes nothing.
    std::erase_if(_retainedBlocksForUndo, [&](auto const& held) { return held.get() == &block; });
}

void BTDocument::updateReadyToCreate()
{
    // The frequency canvas may be empty. Placeholders do not count, so dragging a block over an
    // empty canvas does not make the document ready before the drop.
    bool ready = holdsBlock(_workspace->amplitudeCanvas()) && holdsBlock(_workspace->waveFormCanvas());
    // Listeners hear only of real changes, although this runs at every change of a block count.
    if (ready != _readyToCreate)
        setReadyToCreate(ready);
}

void BTDocument::setReadyToCreate(bool ready)
{
    _readyToCreate = ready;
    _readyToCreateChanged.notify();
}
