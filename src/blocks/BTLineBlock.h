#pragma once

#include "blocks/BTCurveBlock.h"

// A straight line from the left value to the right value.
class BTLineBlock : public BTCurveBlock {
public:
    static std::shared_ptr<BTLineBlock> make(double left = 0.0, double right = 1.0)
    {
        return std::make_shared<BTLineBlock>(left, right);
    }
    BTLineBlock(double left, double right)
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
