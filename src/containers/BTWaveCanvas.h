#pragma once

#include <memory>

#include "containers/BTBlockContainer.h"
#include "synthesis/BTSynthesizable.h"

// The container on which a curve is composed: blocks side by side along time, either in one row centred on the
// canvas's height or, when minus values are allowed, above, below and across a middle line. Its height is set by
// whoever places it; its width follows its blocks and fills the scroll view it lies in. Main thread only.
class BTWaveCanvas : public BTBlockContainer, public BTSynthesizable {
public:
    static std::shared_ptr<BTWaveCanvas> make(platform::Rect frame = {})
    {
        return std::make_shared<BTWaveCanvas>(frame);
    }
    using BTBlockContainer::BTBlockContainer;

    bool allowsMinusValue() const { return _allowsMinusValue; }
    // Turning minus values off puts every block into the plus half, each change with its undo.
    void setAllowsMinusValue(bool allows);

    // The generator of the visible blocks in order.
    std::unique_ptr<BTSynthesizer> synthesizerWithSampleCount(uint32_t sampleCount) const override;

    platform::Rect layoutRectForBlock(BTBlock const& block, platform::Rect previous) const override;
    platform::Size containerSizeForBlockBounds(platform::Rect blockBounds) const override;
    bool allowsContinuousSelection() const override { return true; }
    bool acceptsBlock(BTBlock const&, platform::Point) const override { return true; }
    // Only the horizontal place counts: before a block on its left half, after it on its right half.
    uint32_t proposedIndexOfBlock(BTBlock const& block, platform::Point point) const override;
    int32_t proposedPositionOfBlock(BTBlock const& block, platform::Point point) const override;
    // Copy (1), move (16) and delete (32).
    uint32_t dragOperationForSubBlock() const override { return 1 | 16 | 32; }

private:
    float middle() const;

    bool _allowsMinusValue = false;
};
