#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "blocks/BTBlock.h"
#include "platform/audio/AudioFileType.h"
#include "platform/audio/AudioFormat.h"
#include "synthesis/BTAudioClipDelegate.h"

namespace platform {
class Button;
class Control;
class MenuItem;
class PopUpButton;
class SavePanel;
} // namespace platform

class BTAudioClip;
class BTSoundPicture;

// A rendered sound together with the three block lists it was made from (wave form, amplitude, frequency). It
// shows the loudness over the sound's duration shaded by the pitch, drawn from a cached picture of itself, carries
// a play/stop button, a save button and a help button, and it may stand in both halves. The lists are copies made at
// creation and never change; copies of the block share them. On a canvas its samples are material for new wave forms.
// The save button exports the sound, or one period of its wave form, to an audio file. Main thread only.
class BTSoundBlock : public BTBlock, public BTAudioClipDelegate {
    struct Private { };

public:
    using Recipe = std::shared_ptr<BlockList const>;

    // Copies the lists block by block and renders the whole sound before it returns.
    static std::shared_ptr<BTSoundBlock> make(BlockList const& waveForm, BlockList const& amplitude,
        BlockList const& frequency, double middleFrequency, double samplingRate, uint32_t sampleCount);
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
    std::shared_ptr<BTAudioClip> const& audioClip() const { return _audioClip; }

    // Playing by program leaves the play button as it is; it goes off when the sound stops.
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
    // Renders the sound from the recipe; the block has no sound until then. Its recipe's own sounds come first.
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
    // While an export runs.
    std::shared_ptr<platform::SavePanel> _savePanel;
    std::shared_ptr<platform::PopUpButton> savePanelPopUp;
    std::shared_ptr<platform::View> savePanelOptionsView;
};
