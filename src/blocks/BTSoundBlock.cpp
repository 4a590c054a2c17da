#include "blocks/BTSoundBlock.h"

#include "blocks/BTSoundPicture.h"
#include "blocks/BlockList.h"
#include "synthesis/BTAudioClip.h"
#include "synthesis/BTOscillator.h"
#include "synthesis/BTPCMSynthesizer.h"
#include "synthesis/BTRow.h"

namespace {

std::string descriptionOf(BlockList const& blocks)
{
    std::string text = "(";
    for (auto const& block : blocks)
        text += (text.size() > 1 ? ", " : "") + block->description();
    return text + ")";
}

} // namespace

std::shared_ptr<BTSoundBlock> BTSoundBlock::make(BlockList const& waveForm, BlockList const& amplitude,
    BlockList const& frequency, double middleFrequency, double samplingRate, uint32_t sampleCount)
{
    auto block = makeBare();
    block->_waveFormBlocks = std::make_shared<BlockList const>(blocklist::deepCopy(waveForm));
    block->_amplitudeBlocks = std::make_shared<BlockList const>(blocklist::deepCopy(amplitude));
    block->_frequencyBlocks = std::make_shared<BlockList const>(blocklist::deepCopy(frequency));
    block->_middleFrequency = middleFrequency;
    block->_samplingRate = samplingRate;
    block->_sampleCount = sampleCount;
    BTOscillator oscillator(BTRow(*block->_waveFormBlocks), BTRow(*block->_amplitudeBlocks),
        BTRow(*block->_frequencyBlocks), middleFrequency, samplingRate, sampleCount);
    block->setAudioClip(oscillator.createAudioClip());
    return block;
}

std::shared_ptr<BTSoundBlock> BTSoundBlock::makeBare()
{
    return std::make_shared<BTSoundBlock>(Private {});
}

// Wide enough for the buttons left of the resize tab.
BTSoundBlock::BTSoundBlock(Private)
{
    setMinWidth(tabWidth() + 100.0f);
    setUsesCachedImage(true);
}

// A clip must not go away while its output unit runs.
BTSoundBlock::~BTSoundBlock()
{
    if (_audioClip)
        _audioClip->stop();
    setAudioClip(nullptr);
}

void BTSoundBlock::copyStateFrom(BTBlock const& source)
{
    BTBlock::copyStateFrom(source);
    auto const& sound = static_cast<BTSoundBlock const&>(source);
    _waveFormBlocks = sound._waveFormBlocks;
    _amplitudeBlocks = sound._amplitudeBlocks;
    _frequencyBlocks = sound._frequencyBlocks;
    _middleFrequency = sound._middleFrequency;
    _samplingRate = sound._samplingRate;
    _sampleCount = sound._sampleCount;
    _picture = sound._picture;
    setAudioClip(sound._audioClip->copy());
}

std::shared_ptr<BTSoundBlock> BTSoundBlock::sharedSoundBlock()
{
    return std::static_pointer_cast<BTSoundBlock>(shared_from_this());
}

void BTSoundBlock::setAudioClip(std::shared_ptr<BTAudioClip> clip)
{
    if (clip == _audioClip)
        return;
    if (_audioClip)
        _audioClip->setDelegate({});
    _audioClip = std::move(clip);
    if (_audioClip)
        _audioClip->setDelegate(std::weak_ptr<BTAudioClipDelegate>(sharedSoundBlock()));
}

void BTSoundBlock::play()
{
    _audioClip->play();
}

void BTSoundBlock::stop()
{
    _audioClip->stop();
}

bool BTSoundBlock::isPlaying() const
{
    return _audioClip->isPlaying();
}

void BTSoundBlock::audioClipStopped() { }

void BTSoundBlock::draw(platform::GraphicsContext& context)
{
    if (!_picture)
        _picture = std::make_shared<BTSoundPicture const>(BTRow(*_amplitudeBlocks), BTRow(*_frequencyBlocks));
    _picture->draw(context, bounds(), position());
}

std::unique_ptr<BTSynthesizer> BTSoundBlock::synthesizerWithSampleCount(uint32_t sampleCount) const
{
    return std::make_unique<BTPCMSynthesizer>(*_audioClip, sampleCount);
}

std::string BTSoundBlock::description() const
{
    return BTBlock::description() + " waveform=" + descriptionOf(*_waveFormBlocks)
        + " amplitude=" + descriptionOf(*_amplitudeBlocks) + " frequency=" + descriptionOf(*_frequencyBlocks);
}
