/*
 * Draws and plays a jagged line through the leading part of a stored list of nodes. usedNodes
 * picks that part for both outline and synthesizerWithSampleCount, and the two apply the same sign
 * rule for the block's position, so a change to one needs the same change in the other. New nodes
 * and a new randomness both end in nodesDidChange, which marks the cached image stale and asks for
 * a redraw.
 */
#include "blocks/BTRandomBlock.h"

#include <algorithm>
#include <cmath>

#include "blocks/BTValueUndo.h"
#include "blocks/BlockOutline.h"
#include "platform/controls/Button.h"
#include "platform/controls/Slider.h"
#include "synthesis/BTRandomSequence.h"
#include "synthesis/BTRandomSynthesizer.h"
#include "util/ButtonFactory.h"

using platform::Point;

std::shared_ptr<BTRandomBlock> BTRandomBlock::make()
{
    auto block = makeWithControls();
    block->randomize();
    // The count becomes 0.2 × 198 + 2 = 41.6, cut to 41 nodes.
    block->setRandomness(0.2f);
    return block;
}

std::shared_ptr<BTRandomBlock> BTRandomBlock::make(std::vector<double> nodes, float randomness)
{
    auto block = makeWithControls();
    block->setNodes(std::move(nodes));
    block->setRandomness(randomness);
    return block;
}

// The slider's binding needs the block as a shared object.
std::shared_ptr<BTRandomBlock> BTRandomBlock::makeWithControls()
{
    auto block = std::make_shared<BTRandomBlock>(Private {});
    block->createSliderAndHelpButton();
    return block;
}

BTRandomBlock::BTRandomBlock(Private)
{
    setWidth(300);
    setMinWidth(55);
}

void BTRandomBlock::copyStateFrom(BTBlock const& source)
{
    BTBlock::copyStateFrom(source);
    auto const& random = static_cast<BTRandomBlock const&>(source);
    // The setters also refresh the copy's picture, and setRandomness moves the copy's slider.
    setNodes(random._nodes);
    setRandomness(random._randomness);
}

// The slider grows with the block's height; the help button keeps its place at the bottom left.
void BTRandomBlock::createSliderAndHelpButton()
{
    auto slider = platform::Slider::make(platform::Rect(5, 5, 10, bounds().height() - 10));
    slider->setMinValue(0.0);
    slider->setMaxValue(1.0);
    slider->setControlSize(platform::ControlSize::Mini);
    slider->setAutoresizingMask(platform::Autoresizing::HeightSizable);
    slider->sizeToFit();
    auto self = std::static_pointer_cast<BTRandomBlock>(shared_from_this());
    slider->bindValue(platform::ValueBinding<double>::to(
        self, &BTRandomBlock::randomness, &BTRandomBlock::setRandomness, _randomnessChanged));
    addSubview(slider);
    setHelpAnchor("Random Block Help");
    auto help = util::helpButtonWithControlSize(platform::ControlSize::Mini);
    help->setAutoresizingMask(platform::Autoresizing::MaxXMargin | platform::Autoresizing::MaxYMargin);
    // Comes after the slider's sizeToFit, since the button is placed 5 points to the right of the
    // slider's final frame.
    help->setFrameOrigin(Point {slider->frame().maxX() + 5, 0});
    help->setTarget(self, &BTBlock::showHelp);
    addSubview(help);
    _slider = std::move(slider);
}

void BTRandomBlock::setNodes(std::vector<double> nodes)
{
    // The current nodes are registered before the move below replaces them. Undo runs this same
    // setter, which in turn registers the nodes it takes away.
    registerUndoForValue(*this, "BTRandomizeUndoActionName", &BTRandomBlock::setNodes, _nodes);
    _nodes = std::move(nodes);
    nodesDidChange();
}

// Each node is 2 × r / max − 1 in double precision.
void BTRandomBlock::randomize()
{
    auto& sequence = BTRandomSequence::shared();
    _nodes.clear();
    // A draw of 0 gives −1, half the maximum gives 0 and the maximum gives 1. The leading 2.0
    // makes the whole expression floating point, so the division drops no fraction.
    for (std::size_t i = 0; i < storedNodeCount; ++i)
        _nodes.push_back(2.0 * sequence.next() / BTRandomSequence::max - 1.0);
    nodesDidChange();
}

void BTRandomBlock::clicked()
{
    // Has to come before randomize, which clears the nodes and registers nothing itself.
    registerUndoForValue(*this, "BTRandomizeUndoActionName", &BTRandomBlock::setNodes, _nodes);
    randomize();
}

void BTRandomBlock::setRandomness(float randomness)
{
    // std::clamp would pass NaN through, because every comparison with it is false, so NaN is
    // caught first. Clamping before the comparison means that 1.5 on a block already at 1 is no
    // change and leaves no undo step.
    randomness = std::isnan(randomness) ? 0.0f : std::clamp(randomness, 0.0f, 1.0f);
    if (randomness == _randomness)
        return;
    registerUndoForValue(*this, "BTChangeRandomnessUndoActionName", &BTRandomBlock::setRandomness, _randomness);
    _randomness = randomness;
    nodesDidChange();
    _randomnessChanged.notify();
}

// In single precision, as the count has always been computed.
uint32_t BTRandomBlock::nodeCount() const
{
    float const count = _randomness * 198.0f + 2.0f;
    // Converting a negative float to an unsigned integer is undefined, hence the test. A
    // randomness of 0.5 gives 99 + 2 = 101 nodes.
    return count > 0 ? static_cast<uint32_t>(count) : 0;
}

void BTRandomBlock::nodesDidChange()
{
    setNeedsToUpdateCachedImage(true);
    setNeedsDisplay();
}

std::vector<double> BTRandomBlock::usedNodes() const
{
    // A project may hold fewer nodes than the randomness asks for: 10 stored nodes at randomness 1
    // give 10, not 200, and the end iterator stays within the list.
    auto count = std::min<std::size_t>(nodeCount(), _nodes.size());
    return std::vector<double>(_nodes.begin(), _nodes.begin() + static_cast<std::ptrdiff_t>(count));
}

// Node i lies at x = i × R / (n − 1), R being the right edge less one point; values in single precision. In both
// halves the shape swings about the centre line, elsewhere only the size of each value counts.
std::vector<Point> BTRandomBlock::outline() const
{
    auto b = bounds();
    float const h = b.height();
    float const right = b.minX() + b.width() - 1.0f;
    bool const both = position() == bothHalves;
    float const base = both ? h * 0.5f : 0.0f;
    auto nodes = usedNodes();
    // A project may hold fewer than two nodes; the outline then never divides by zero.
    float const gaps = static_cast<float>(std::max<std::size_t>(nodes.size(), 2) - 1);
    std::vector<Point> outline {Point {0, base}};
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        auto const value = static_cast<float>(nodes[i]);
        // With a height of 101 in both halves, base is 50.5, so 1 lies at 100.5 and −1 at 0.5. In
        // the other positions −0.5 lies at 100 × 0.5 = 50.
        float const y = both ? (h - 1.0f) * 0.5f * value + base : (h - 1.0f) * std::fabs(value);
        // Three nodes in a block 101 wide give right = 100 and gaps = 2, so they lie at x = 0, 50
        // and 100.
        outline.push_back(Point {static_cast<float>(i) * right / gaps, y});
    }
    outline.push_back(Point {right, both ? base : b.minY()});
    return outline;
}

platform::BezierPath BTRandomBlock::path() const
{
    return blockoutline::path(outline());
}

void BTRandomBlock::draw(platform::GraphicsContext& context)
{
    blockoutline::draw(context, *this, path());
}

std::unique_ptr<BTSynthesizer> BTRandomBlock::synthesizerWithSampleCount(uint32_t sampleCount) const
{
    auto nodes = usedNodes();
    // usedNodes returned a copy, so the stored nodes keep their signs and a later move to both
    // halves shows them again. In the minus half 0.3 and −0.3 both become −0.3, in the plus half
    // both become 0.3.
    if (position() != bothHalves) {
        double const sign = position() == minusHalf ? -1.0 : 1.0;
        for (auto& node : nodes)
            node = sign * std::fabs(node);
    }
    return std::make_unique<BTRandomSynthesizer>(nodes, sampleCount);
}
