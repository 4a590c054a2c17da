#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "blocks/BTBlock.h"
#include "platform/audio/AudioFileType.h"
#include "platform/audio/AudioFormat.h"
#include "platform/notify/Subscription.h"
#include "synthesis/BTAudioClip.h"
#include "synthesis/BTAudioClipDelegate.h"

namespace platform {
class Button;
class Control;
class MenuItem;
class PopUpButton;
class ProgressIndicator;
class SavePanel;
} // namespace platform

class BTOscillator;
class BTRenderJob;
class BTSoundPicture;

// A rendered sound together with the three block lists it was made from (wave form, amplitude, frequency). It
// shows the loudness over the sound's duration shaded by the pitch, drawn from a cached picture of itself, carries
// a play/stop button, a save button and a help button, and it may stand in both halves. The lists are copies made at
// creation and never change; copies of the block share them. On a canvas its samples are material for new wave forms.
// The save button exports the sound, or one period of its wave form, to an audio file. A long sound renders off
// the main thread: the block shows its progress meanwhile and plays once the sound is there; a copy made meanwhile
// waits for the same render. Main thread only.
class BTSoundBlock : public BTBlock, public BTAudioClipDelegate {
    struct Private { };

public:
    using Recipe = std::shared_ptr<BlockList const>;

    // How creation renders the sound: all of it before it returns, or, for a sound of more than
    // longestSoundRenderedAtOnce seconds, off the main thread (startRendering).
    enum class Rendering { AtOnce, InTheBackgroundWhenLong };

    // Copies the lists block by block and renders the sound.
    static std::shared_ptr<BTSoundBlock> make(BlockList const& waveForm, BlockList const& amplitude,
        BlockList const& frequency, double middleFrequency, double samplingRate, uint32_t sampleCount,
        Rendering rendering = Rendering::AtOnce);
    // A block without a sound yet; creation, copying and reading give it one before anyone else sees it.
    static std::shared_ptr<BTSoundBlock> makeBare();
    explicit BTSoundBlock(Private);
    ~BTSoundBlock() override;

    Recipe const& waveFormBlocks() const { return _waveFormBlocks; }
    Recipe const& amplitudeBlocks() const { return _amplitudeBlocks; }
    Recipe const& frequencyBlocks() const { return _frequencyBlocks; }
    double middleFrequency() const { return _middleFrequency; }
    double samplingRate() const { return _samplingRate; }
    uint32_t sampleCount() const { return _sampleCount; }
    // None until the sound has been rendered.
    std::shared_ptr<BTAudioClip> const& audioClip() const { return _audioClip; }

    // The longest sound, in seconds, that startRendering() renders at once; the default sound of four seconds
    // takes a few milliseconds on all cores.
    static constexpr double longestSoundRenderedAtOnce = 10.0;
    // Renders a sound of up to longestSoundRenderedAtOnce seconds at once, and a longer one off the main thread,
    // showing its progress; nothing happens while the block has a sound or one under way.
    void startRendering();
    bool isRendering() const { return _renderJob != nullptr; }
    // 0 to 1 while the sound renders; 1 once it is there.
    double renderingProgress() const;
    // Stops waiting for the sound, which this block then hasn't until it renders again; a copy that waits for the
    // same render still gets it. A pending play is dropped.
    void cancelRendering();
    // Called on the main thread as the rendering comes on and when the sound is there.
    [[nodiscard]] platform::Subscription observeRendering(std::function<void()> observer)
    {
        return _renderingObservers.add(std::move(observer));
    }

    // Playing by program leaves the play button as it is; it goes off when the sound stops. A block whose sound
    // is still to come plays it when it comes (and starts rendering it if need be), and counts as playing
    // meanwhile.
    void play();
    void stop();
    bool isPlaying() const;
    // The play button's action: the click has already flipped the button.
    void changePlayingState(platform::Control& sender);
    platform::Button& playButton() const { return *_playButton; }

    void audioClipStopped() override;

    // What an item of the save panel's file-type pop-up stands for.
    struct ExportType {
        enum class Content { Sound, WavePeriod };
        platform::AudioFileType fileType;
        Content content;
    };
    // The length of the wave period that the wavetable type holds.
    static constexpr uint32_t wavetableLength = 2048;

    // The save button's action: asks in a save panel where to and as which type, then writes the sound (or one
    // period of its wave form) to that file. It warns first when samples are about to be clipped; when the file
    // can't be written it says why, and no file is left behind.
    void saveAudioFile(platform::Control& sender);
    // The file-type pop-up's action: the panel requires the chosen type's first extension.
    void savePanelPopUpChanged(platform::MenuItem& item);
    // The format with the most bits per channel up to 32, the earliest among equals (a first one with more is
    // kept); linear PCM of 8 bits or more is made packed mono. A type offers at least one format.
    static platform::AudioFormat findBestFormat(std::vector<platform::AudioFormat> const& formats);
    // The file types the pop-up offers, in order: every type that can be written, then the wavetable.
    static std::vector<ExportType> exportTypes();
    // One period of the wave form as the sound's creation reads it into its wavetable, at that many samples.
    std::vector<double> wavePeriod(uint32_t sampleCount) const;
    platform::Button& saveButton() const { return *_saveButton; }
    // Builds the save panel's accessory view, "SavePanelOptions", and connects the owner's outlets to it.
    static void buildSavePanelOptions(BTSoundBlock& owner);

    bool allowsDoubleSize() const override { return true; }
    void draw(platform::GraphicsContext& context) override;
    // The clip's samples stretched or squeezed over the run.
    std::unique_ptr<BTSynthesizer> synthesizerWithSampleCount(uint32_t sampleCount) const override;
    std::string description() const override;

    // The recipe is stored, not the samples: a block read from a file renders its sound again (renderSound),
    // unless an older file holds its samples too, which then count instead of the stored rate and count.
    std::vector<std::string> archiveClassChain() const override;
    void encode(platform::KeyedArchiver& archiver) const override;
    void decode(BTBlockDecoder& decoder) override;
    // Renders the sound from the recipe on all cores, or waits for the render under way, and the block has its
    // sound when it returns; nothing happens when it has one. Its recipe's own sounds come first.
    void renderSound();
    bool hasSound() const { return _audioClip != nullptr; }

protected:
    std::shared_ptr<BTBlock> makeBlockOfSameKind() const override { return makeBare(); }
    // The copy plays a copy of the clip (silent until played) and shares the lists and the picture.
    void copyStateFrom(BTBlock const& source) override;

private:
    std::shared_ptr<BTSoundBlock> sharedSoundBlock();
    // Top right, left of the resize tab: save, then play.
    void createButtons();
    // Bottom left.
    void createHelpButton();
    // The block is the delegate of the clip it holds, and only of that one.
    void setAudioClip(std::shared_ptr<BTAudioClip> clip);
    std::unique_ptr<BTOscillator> makeOscillator() const;
    // The samples now, waiting for or rendering them if need be.
    BTAudioClip::Samples samplesNow() const;
    // Waits for the job (which copies may share) and shows how far it has come.
    void awaitRendering(std::shared_ptr<BTRenderJob> job);
    void takeRenderedSound();
    void stopAwaitingRendering();
    void soundIsThere();
    void fillSavePanelPopUp(std::vector<ExportType> const& types);
    void exportToFile(ExportType const& type, std::string const& path);
    void endExport();

    std::shared_ptr<BTAudioClip> _audioClip;
    std::shared_ptr<platform::Button> _playButton; // one of the block's subviews
    std::shared_ptr<platform::Button> _saveButton; // one of the block's subviews
    Recipe _waveFormBlocks;
    Recipe _amplitudeBlocks;
    Recipe _frequencyBlocks;
    double _middleFrequency = 0;
    double _samplingRate = 0;
    uint32_t _sampleCount = 0;
    // Built on the first draw and kept for the block's life; copies share it, as they share the lists it shows.
    std::shared_ptr<BTSoundPicture const> _picture;
    // While the sound renders off the main thread.
    std::shared_ptr<BTRenderJob> _renderJob;
    platform::Subscription _renderProgressObservation;
    platform::Subscription _renderFinishObservation;
    std::shared_ptr<platform::ProgressIndicator> _progressIndicator; // one of the block's subviews meanwhile
    bool _playWhenRendered = false;
    platform::CallbackList<> _renderingObservers;
    // While an export runs.
    std::shared_ptr<platform::SavePanel> _savePanel;
    std::shared_ptr<platform::PopUpButton> savePanelPopUp;
    std::shared_ptr<platform::View> savePanelOptionsView;
};
