/*
 * Turns three lists of blocks into a sound that can be played, drawn and used as a curve. The
 * block has either no sound yet, a render job it waits for, or a finished clip; startRendering
 * leads to the job or, for short sounds, straight to the clip, and takeRenderedSound turns the
 * job's samples into the clip. A play request made before the clip exists is kept in
 * _playWhenRendered and answered by soundIsThere. Copies share the block lists, the picture and a
 * job still running, but each has its own clip.
 */
#include "blocks/BTSoundBlock.h"

#include "blocks/BTSoundPicture.h"
#include "blocks/BlockList.h"
#include "platform/controls/Button.h"
#include "platform/controls/ProgressIndicator.h"
#include "platform/resources/ImageResources.h"
#include "synthesis/BTAudioClip.h"
#include "synthesis/BTOscillator.h"
#include "synthesis/BTPCMSynthesizer.h"
#include "synthesis/BTRenderJob.h"
#include "synthesis/BTRenderPool.h"
#include "synthesis/BTRow.h"
#include "util/ButtonFactory.h"

using platform::Button;

namespace {

// An image button that keeps its distance to the block's right and top edges as the block grows, with a little
// more room around the image than it needs.
std::shared_ptr<Button> imageButton(char const* imageName, Button::Type type)
{
    auto button = Button::make();
    button->setTitle("");
    button->setAlternateTitle("");
    button->setImage(platform::ImageResources::imageNamed(imageName));
    button->setBezelStyle(Button::BezelStyle::RegularSquare);
    button->setButtonType(type);
    button->setAutoresizingMask(platform::Autoresizing::MinXMargin | platform::Autoresizing::MinYMargin);
    button->sizeToFit();
    auto fitted = button->frame().size;
    button->setFrameSize(platform::Size {fitted.width + 4, fitted.height + 4});
    return button;
}

} // namespace

std::shared_ptr<BTSoundBlock> BTSoundBlock::make(BlockList const& waveForm, BlockList const& amplitude,
    BlockList const& frequency, double middleFrequency, double samplingRate, uint32_t sampleCount, Rendering rendering)
{
    auto block = makeBare();
    // Deep copies keep the sound apart from later edits to the blocks passed in. The lists are
    // then const, so copies of this block can share them.
    block->_waveFormBlocks = std::make_shared<BlockList const>(blocklist::deepCopy(waveForm));
    block->_amplitudeBlocks = std::make_shared<BlockList const>(blocklist::deepCopy(amplitude));
    block->_frequencyBlocks = std::make_shared<BlockList const>(blocklist::deepCopy(frequency));
    block->_middleFrequency = middleFrequency;
    block->_samplingRate = samplingRate;
    block->_sampleCount = sampleCount;
    // Even without AtOnce a short sound is rendered before make returns, because startRendering
    // decides by length.
    if (rendering == Rendering::AtOnce)
        block->renderSound();
    else
        block->startRendering();
    return block;
}

// The buttons' actions need the block as a shared object.
std::shared_ptr<BTSoundBlock> BTSoundBlock::makeBare()
{
    // The three block lists are still null in a bare block. make and copyStateFrom set them, and
    // rendering, drawing and description all dereference them.
    auto block = std::make_shared<BTSoundBlock>(Private {});
    block->createButtons();
    block->createHelpButton();
    block->setUsesCachedImage(true);
    return block;
}

// Wide enough for the buttons left of the resize tab.
BTSoundBlock::BTSoundBlock(Private)
{
    setMinWidth(tabWidth() + 100.0f);
}

// A clip must not go away while its output unit runs.
BTSoundBlock::~BTSoundBlock()
{
    if (_audioClip)
        _audioClip->stop();
    // Null is the one argument that works here: for a clip setAudioClip calls shared_from_this,
    // which throws once the last owner is gone.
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
    // The clip is copied because setAudioClip makes this block its delegate, which on a shared
    // clip would push out the source. While the source still waits, both blocks wait for the same
    // job and each makes its own clip from the samples.
    if (sound._audioClip)
        setAudioClip(sound._audioClip->copy());
    else if (sound._renderJob)
        awaitRendering(sound._renderJob);
}

std::shared_ptr<BTSoundBlock> BTSoundBlock::sharedSoundBlock()
{
    return std::static_pointer_cast<BTSoundBlock>(shared_from_this());
}

void BTSoundBlock::createButtons()
{
    auto play = imageButton("play", Button::Type::PushOnPushOff);
    play->setTarget(sharedSoundBlock(), &BTSoundBlock::changePlayingState);
    auto save = imageButton("save", Button::Type::MomentaryPushIn);
    save->setTarget(sharedSoundBlock(), &BTSoundBlock::saveAudioFile);
    auto const top = bounds().maxY();
    auto const right = bounds().maxX() - tabWidth();
    auto const playSize = play->frame().size;
    auto const saveSize = save->frame().size;
    // With right at 200, a play button 32 wide starts at 163 and a save button 28 wide at 130, so
    // it ends at 158, 5 points before the play button.
    play->setFrameOrigin(platform::Point {right - playSize.width - 5, top - playSize.height - 5});
    save->setFrameOrigin(platform::Point {right - playSize.width - saveSize.width - 10, top - saveSize.height - 5});
    addSubview(play);
    addSubview(save);
    _playButton = std::move(play);
    _saveButton = std::move(save);
}

void BTSoundBlock::createHelpButton()
{
    setHelpAnchor("Sound Block Help");
    auto help = util::helpButtonWithControlSize(platform::ControlSize::Mini);
    help->setAutoresizingMask(platform::Autoresizing::MaxXMargin | platform::Autoresizing::MaxYMargin);
    help->setFrameOrigin(platform::Point {5, 0});
    help->setTarget(sharedSoundBlock(), &BTBlock::showHelp);
    addSubview(help);
}

void BTSoundBlock::setAudioClip(std::shared_ptr<BTAudioClip> clip)
{
    if (clip == _audioClip)
        return;
    // The old clip is detached first, so that a late stop message from it can't switch off the
    // button while the new clip plays.
    if (_audioClip)
        _audioClip->setDelegate({});
    _audioClip = std::move(clip);
    // The block owns the clip, so a strong reference back would keep both alive for good.
    if (_audioClip)
        _audioClip->setDelegate(std::weak_ptr<BTAudioClipDelegate>(sharedSoundBlock()));
}

std::unique_ptr<BTOscillator> BTSoundBlock::makeOscillator() const
{
    return std::make_unique<BTOscillator>(BTRow(*_waveFormBlocks), BTRow(*_amplitudeBlocks), BTRow(*_frequencyBlocks),
        _middleFrequency, _samplingRate, _sampleCount);
}

void BTSoundBlock::renderSound()
{
    // A render already under way is waited for instead of being started a second time. If the job
    // ends without samples there is still no clip, and the sound is rendered below.
    if (_renderJob) {
        _renderJob->waitForSamples();
        takeRenderedSound();
    }
    if (_audioClip)
        return;
    setAudioClip(makeOscillator()->createAudioClip());
    soundIsThere();
}

// The generators are built here, where the blocks live; the render reads the generators alone.
void BTSoundBlock::startRendering()
{
    if (_audioClip || _renderJob)
        return;
    // Written as a negation so that a NaN sampling rate, for which every comparison is false, also
    // renders at once. A sound of exactly the limit does too.
    if (!(_sampleCount > longestSoundRenderedAtOnce * _samplingRate)) {
        renderSound();
        return;
    }
    // Shared ownership lets the function below be copied and keeps the oscillator alive as long as
    // the job holds the function. The function doesn't capture the block.
    std::shared_ptr<BTOscillator> oscillator = makeOscillator();
    awaitRendering(std::make_shared<BTRenderJob>(
        [oscillator](BTRenderProgress& progress) { return oscillator->render(BTRenderPool::shared(), &progress); }));
}

void BTSoundBlock::awaitRendering(std::shared_ptr<BTRenderJob> job)
{
    _renderJob = std::move(job);
    // Both callbacks capture a plain this, so the block keeps the observations itself and drops
    // them together with the job.
    _renderProgressObservation = _renderJob->observeProgress([this] {
        _progressIndicator->setDoubleValue(renderingProgress());
        _renderingObservers.call();
    });
    _renderFinishObservation = _renderJob->observeFinish([this] { takeRenderedSound(); });
    // Along the bottom, between the help button and the tab.
    auto const b = bounds();
    float const left = 22;
    // A block 300 wide with a tab of 20 gets a bar of 253 points from 22 to 275, 5 points short of
    // the tab.
    _progressIndicator
        = platform::ProgressIndicator::make(platform::Rect(left, 4, b.width() - left - tabWidth() - 5, 10));
    _progressIndicator->setMaxValue(1.0);
    _progressIndicator->setAutoresizingMask(platform::Autoresizing::WidthSizable | platform::Autoresizing::MaxYMargin);
    // A job taken over from a copied block may be well under way, so the bar starts at its present
    // progress.
    _progressIndicator->setDoubleValue(renderingProgress());
    addSubview(_progressIndicator);
}

void BTSoundBlock::stopAwaitingRendering()
{
    // The observations go first, so that no callback reaches for the job or the indicator while
    // they are taken away. Call this only while a job is awaited, since the indicator is null
    // otherwise.
    _renderProgressObservation.reset();
    _renderFinishObservation.reset();
    // Gives up only this block's hold on the job; a copy may still be waiting for it.
    _renderJob.reset();
    _progressIndicator->removeFromSuperview();
    _progressIndicator.reset();
    // The cached picture may show the progress bar.
    setNeedsToUpdateCachedImage(true);
    setNeedsDisplay();
}

void BTSoundBlock::takeRenderedSound()
{
    // Fetched before stopAwaitingRendering lets go of the job.
    auto samples = _renderJob->samples();
    stopAwaitingRendering();
    // A job without samples leaves the block without a clip. soundIsThere still runs, so that a
    // waiting play request is ended and the observers are told.
    if (samples)
        setAudioClip(BTAudioClip::make(_samplingRate, std::move(samples)));
    soundIsThere();
}

// Observers may let go of the block, so they hear of it last.
void BTSoundBlock::soundIsThere()
{
    if (_playWhenRendered) {
        // Cleared before playing, so that from here on isPlaying reports the clip's own state.
        _playWhenRendered = false;
        if (_audioClip)
            _audioClip->play();
        else
            audioClipStopped();
    }
    _renderingObservers.call();
}

void BTSoundBlock::cancelRendering()
{
    if (!_renderJob)
        return;
    // The play request outlives the job, so stop comes afterwards to withdraw it and switch the
    // button off. With neither job nor clip left, a later play renders anew.
    stopAwaitingRendering();
    stop();
}

double BTSoundBlock::renderingProgress() const
{
    if (_audioClip)
        return 1.0;
    return _renderJob ? _renderJob->progress() : 0.0;
}

BTAudioClip::Samples BTSoundBlock::samplesNow() const
{
    if (_audioClip)
        return _audioClip->samples();
    // Blocks the caller until the job ends. A job that ends without samples falls through to a
    // render here, whose result goes to the caller and is not kept in the block.
    if (_renderJob) {
        if (auto samples = _renderJob->waitForSamples())
            return samples;
    }
    return std::make_shared<std::vector<double> const>(std::move(*makeOscillator()->render(BTRenderPool::shared())));
}

void BTSoundBlock::play()
{
    if (_audioClip) {
        _audioClip->play();
        return;
    }
    // Set before startRendering, because a short sound is finished inside that call and
    // soundIsThere must already find the request. With a job under way startRendering returns at
    // once and the request waits for its end.
    _playWhenRendered = true;
    startRendering();
}

void BTSoundBlock::stop()
{
    // A waiting request has no clip that could report a stop, so the button is switched off
    // directly. The render itself goes on.
    if (_playWhenRendered) {
        _playWhenRendered = false;
        audioClipStopped();
    } else if (_audioClip) {
        _audioClip->stop();
    }
}

bool BTSoundBlock::isPlaying() const
{
    // A waiting request counts as playing, so a second click on the button withdraws it instead of
    // asking again.
    return _playWhenRendered || (_audioClip && _audioClip->isPlaying());
}

void BTSoundBlock::changePlayingState(platform::Control&)
{
    if (isPlaying())
        stop();
    else
        play();
}

void BTSoundBlock::audioClipStopped()
{
    // The play button stays pressed after a click, so it has to be released when the sound ends by
    // itself.
    _playButton->setState(Button::State::Off);
}

void BTSoundBlock::draw(platform::GraphicsContext& context)
{
    // Built at the first draw and then kept. The lists it is made from are const, so it doesn't go
    // stale, and bounds and position are passed anew at each draw.
    if (!_picture)
        _picture = std::make_shared<BTSoundPicture const>(BTRow(*_amplitudeBlocks), BTRow(*_frequencyBlocks));
    _picture->draw(context, bounds(), position());
}

std::unique_ptr<BTSynthesizer> BTSoundBlock::synthesizerWithSampleCount(uint32_t sampleCount) const
{
    // May wait for a job or render the whole sound first. The samples are the sound at its full
    // length, while sampleCount is the length asked for here.
    return std::make_unique<BTPCMSynthesizer>(samplesNow(), sampleCount);
}

std::string BTSoundBlock::description() const
{
    return BTBlock::description() + " waveform=" + blocklist::description(*_waveFormBlocks) + " amplitude="
        + blocklist::description(*_amplitudeBlocks) + " frequency=" + blocklist::description(*_frequencyBlocks);
}
