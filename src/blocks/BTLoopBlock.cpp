/*
 * Plays the inner canvas a set number of times and lets the user type that number. Typed text
 * passes through typedCount and the checks in controlTextDidChange before it reaches setLoopCount,
 * which registers the undo, stores the count and brings the field in line. setLoopCount reads the
 * field, so the field has to be created before the first count is set.
 */
#include "blocks/BTLoopBlock.h"

#include <charconv>
#include <string>

#include "blocks/BTValueUndo.h"
#include "containers/BTWaveCanvas.h"
#include "platform/controls/Button.h"
#include "platform/controls/TextField.h"
#include "synthesis/BTOscillator.h"
#include "util/ButtonFactory.h"

using platform::Point;

namespace {

constexpr float stripWidth = 40;
constexpr float fieldTopMargin = 5;

} // namespace

// The field's delegate and the help button's target need the block as a shared object.
std::shared_ptr<BTLoopBlock> BTLoopBlock::make()
{
    auto block = std::make_shared<BTLoopBlock>(Private {});
    block->createTextField();
    block->createHelpButton();
    block->setLoopCount(2);
    return block;
}

BTLoopBlock::BTLoopBlock(Private)
    : BTContainerBlock(BTInsets {stripWidth, 10, 0, 0})
{
}

void BTLoopBlock::copyStateFrom(BTBlock const& source)
{
    BTContainerBlock::copyStateFrom(source);
    setLoopCount(static_cast<BTLoopBlock const&>(source)._loopCount);
}

// As wide as three digits, centred in the left strip, near its top.
void BTLoopBlock::createTextField()
{
    auto field = platform::TextField::make();
    field->setDelegate(std::static_pointer_cast<BTLoopBlock>(shared_from_this()));
    field->setFont(platform::Font::systemFontOfSize(10));
    field->setAlignment(platform::TextAlignment::Right);
    // This text serves only for measuring; showLoopCount replaces it below with the count, which
    // is still 0 at that point.
    field->setStringValue("999");
    field->sizeToFit();
    // Stored before the calls below, because showLoopCount and layoutSubviews both work on the
    // member.
    _loopCountField = std::move(field);
    showLoopCount();
    addSubview(_loopCountField);
    layoutSubviews();
}

void BTLoopBlock::createHelpButton()
{
    setHelpAnchor("Loop Block Help");
    auto help = util::helpButtonWithControlSize(platform::ControlSize::Mini);
    help->setFrameOrigin(Point {(stripWidth - help->frame().width()) * 0.5f, bounds().minY()});
    help->setTarget(std::static_pointer_cast<BTLoopBlock>(shared_from_this()), &BTBlock::showHelp);
    addSubview(help);
}

void BTLoopBlock::layoutSubviews()
{
    BTContainerBlock::layoutSubviews();
    if (!_loopCountField)
        return;
    auto size = _loopCountField->frame().size;
    // A field of 30 by 15 in a block whose top edge is at 100 lands at x = (40 − 30) × 0.5 = 5 and
    // y = 100 − 15 − 5 = 80.
    _loopCountField->setFrameOrigin(
        Point {(stripWidth - size.width) * 0.5f, bounds().maxY() - size.height - fieldTopMargin});
}

platform::Color BTLoopBlock::stripColor() const
{
    return platform::Color::colorWithCalibratedRed(1.0, 0.5, 0.0, 1.0);
}

void BTLoopBlock::setLoopCount(uint32_t loopCount)
{
    if (loopCount == 0)
        return;
    registerUndoForValue(*this, "BTChangeLoopCountUndoActionName", &BTLoopBlock::setLoopCount, _loopCount);
    _loopCount = loopCount;
    // Text that already reads as the count is left as typed: 007 gives 7 and stays 007 in the
    // field.
    if (typedCount() != loopCount)
        showLoopCount();
}

void BTLoopBlock::showLoopCount()
{
    _loopCountField->setStringValue(std::to_string(_loopCount));
}

std::optional<uint32_t> BTLoopBlock::typedCount() const
{
    auto const& text = _loopCountField->stringValue();
    uint32_t count = 0;
    auto const* end = text.data() + text.size();
    if (text.empty() || text.front() < '0' || text.front() > '9')
        return std::nullopt;
    auto [stop, error] = std::from_chars(text.data(), end, count);
    // The number must reach the end of the text: 12a stops at the a and gives none. 4294967296 is
    // one too large for 32 bits and comes back as an error.
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return count;
}

void BTLoopBlock::controlTextDidChange(platform::TextField&)
{
    auto count = typedCount();
    // With a count of 2, both 1001 and an empty field are replaced by 2. So is 02, because it
    // equals the count and takes the same branch.
    if (count && *count != 0 && *count != _loopCount && *count <= maximumTypedLoopCount)
        setLoopCount(*count);
    else
        showLoopCount();
}

std::unique_ptr<BTSynthesizer> BTLoopBlock::synthesizerWithSampleCount(uint32_t sampleCount) const
{
    return std::make_unique<BTOscillator>(canvas(), _loopCount, sampleCount);
}
