#pragma once

#include "blocks/BTCurveBlock.h"

// A quarter of a sine wave from the left value to the right value: steep at the start when it rises, steep at the
// end when it falls.
class BTSineBlock : public BTCurveBlock {
public:
    static std::shared_ptr<BTSineBlock> make(double left = 0.0, double right = 1.0)
    {
        return std::make_shared<BTSineBlock>(left, right);
    }
    BTSineBlock(double left, double right)
        : BTCurveBlock(left, right)
    {
    }

    std::vector<platform::Point> outline() const override;
    std::vector<std::string> archiveClassChain() const override;
    // Negative in the minus half; a flip has already swapped the values.
    std::unique_ptr<BTSynthesizer> synthesizerWithSampleCount(uint32_t sampleCount) const override;

protected:
    std::shared_ptr<BTBlock> makeBlockOfSameKind() const override { return make(); }
};
