#pragma once

#include <memory>
#include <span>

#include "synthesis/BTSynthesizer.h"

// A jagged line through its nodes, stretched over the whole run: the first sample is the first node and the last
// sample the last node. One sample yields the first node; no nodes yield silence.
class BTRandomSynthesizer final : public BTSynthesizer {
public:
    BTRandomSynthesizer(std::span<double const> nodes, uint32_t sampleCount);

    double nextSample() override;

protected:
    std::string_view className() const override { return "BTRandomSynthesizer"; }

private:
    // Copied into a plain array so that a sample reads no list.
    std::unique_ptr<double[]> _nodes;
    uint32_t _nodeCount;
    // n - 1, the time of the last sample; 1 for a run of one sample, whose only sample then lies on the first node.
    double _lastSampleTime;
};
