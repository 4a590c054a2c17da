/*
 * Builds a container block with two sliders, each bound to one end level of the fade. Sliders,
 * copying and the program all change a level through its setter and so through setLevel, which
 * registers the undo, stores the value and then signals the slider. The synthesizer is handed the
 * levels as they stand when it is made.
 */
#include "blocks/BTFadeBlock.h"

#include "blocks/BTValueUndo.h"
#include "containers/BTWaveCanvas.h"
#include "platform/controls/Button.h"
#include "platform/controls/Slider.h"
#include "synthesis/BTFade.h"
#include "util/ButtonFactory.h"

using platform::Point;
using platform::Rect;

namespace {

constexpr float leftStripWidth = 45;
constexpr float rightStripWidth = 20;
constexpr float sliderMargin = 5;
constexpr float endSliderInset = 15;

} // namespace

// The sliders' bindings and the help button's target need the block as a shared object.
std::shared_ptr<BTFadeBlock> BTFadeBlock::make()
{
    auto block = std::make_shared<BTFadeBlock>(Private {});
    block->createSliders();
    block->createHelpButton();
    // The level already starts at 0, so this call returns early in setLevel; the next one changes
    // 0 to 1 and moves the right slider.
    block->setLeftValue(0.0);
    block->setRightValue(1.0);
    return block;
}

BTFadeBlock::BTFadeBlock(Private)
    : BTContainerBlock(BTInsets {leftStripWidth, rightStripWidth, 0, 0})
{
}

void BTFadeBlock::copyStateFrom(BTBlock const& source)
{
    BTContainerBlock::copyStateFrom(source);
    auto const& fade = static_cast<BTFadeBlock const&>(source);
    // The setters are used instead of plain assignment so that the copy's own sliders hear of the
    // new levels.
    setLeftValue(fade._leftValue);
    setRightValue(fade._rightValue);
}

std::shared_ptr<platform::Slider> BTFadeBlock::makeSlider(
    double (BTFadeBlock::*getter)() const, void (BTFadeBlock::*setter)(double), platform::ChangeSignal& changed)
{
    auto slider = platform::Slider::make(Rect(0, sliderMargin, 10, bounds().height() - 2 * sliderMargin));
    slider->setMinValue(0.0);
    slider->setMaxValue(1.0);
    slider->setControlSize(platform::ControlSize::Mini);
    slider->sizeToFit();
    auto self = std::static_pointer_cast<BTFadeBlock>(shared_from_this());
    // The signal passed here must be the one the setter notifies, or the slider would miss changes
    // made elsewhere.
    slider->bindValue(platform::ValueBinding<double>::to(self, getter, setter, changed));
    addSubview(slider);
    return slider;
}

void BTFadeBlock::createSliders()
{
    _leftSlider = makeSlider(&BTFadeBlock::leftValue, &BTFadeBlock::setLeftValue, _leftValueChanged);
    _rightSlider = makeSlider(&BTFadeBlock::rightValue, &BTFadeBlock::setRightValue, _rightValueChanged);
    layoutSubviews();
}

// At the bottom right corner of the left strip.
void BTFadeBlock::createHelpButton()
{
    setHelpAnchor("Fade Block Help");
    auto help = util::helpButtonWithControlSize(platform::ControlSize::Mini);
    help->setFrameOrigin(Point {leftStripWidth - help->frame().width(), bounds().minY()});
    help->setTarget(std::static_pointer_cast<BTFadeBlock>(shared_from_this()), &BTBlock::showHelp);
    addSubview(help);
}

void BTFadeBlock::layoutSubviews()
{
    BTContainerBlock::layoutSubviews();
    // The right slider is assigned last in createSliders, so once it is there the left one is too.
    if (!_rightSlider)
        return;
    float const height = bounds().height() - 2 * sliderMargin;
    _leftSlider->setFrame(Rect(sliderMargin, sliderMargin, _leftSlider->frame().width(), height));
    // With a right edge of 300 the slider starts at 285, 5 points into the 20-point strip that
    // begins at 280.
    _rightSlider->setFrame(Rect(bounds().maxX() - endSliderInset, sliderMargin, _rightSlider->frame().width(), height));
}

platform::Color BTFadeBlock::stripColor() const
{
    return platform::Color::colorWithCalibratedRed(0.0, 0.5, 0.8, 1.0);
}

void BTFadeBlock::setLeftValue(double value)
{
    setLevel(_leftValue, value, &BTFadeBlock::setLeftValue, _leftValueChanged);
}

void BTFadeBlock::setRightValue(double value)
{
    setLevel(_rightValue, value, &BTFadeBlock::setRightValue, _rightValueChanged);
}

void BTFadeBlock::setLevel(
    double& level, double value, void (BTFadeBlock::*setter)(double), platform::ChangeSignal& changed)
{
    // An equal value leaves no empty undo step and sends no signal.
    if (value == level)
        return;
    // The old level has to be registered before it is overwritten, and the signal comes last so
    // that the slider reads the new value.
    registerUndoForValue(*this, "BTChangeFadeSliderUndoActionName", setter, level);
    level = value;
    changed.notify();
}

std::unique_ptr<BTSynthesizer> BTFadeBlock::synthesizerWithSampleCount(uint32_t sampleCount) const
{
    return std::make_unique<BTFade>(canvas(), _leftValue, _rightValue, sampleCount);
}
