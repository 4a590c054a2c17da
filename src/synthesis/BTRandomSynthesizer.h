#pragma once

#include <memory>
#include <span>

#include "synthesis/BTFormulaSynthesizer.h"

// A jagged line through its nodes, stretched over the whole run: the first sample is the first node and the last
// sample the last node. One sample yields the first node; no nodes yield silence.
class BTRandomSynthesizer final : public BTFormulaSynthesizer<BTRandomSynthesizer> {
public:
    BTRandomSynthesizer(std::span<double const> nodes, uint32_t sampleCount);

    double valueAt(uint32_t time) const
    {
        double const t = time;
        double const position = (t / _lastSampleTime) * (static_cast<double>(_nodeCount) - 1.0);
        auto const i = static_cast<uint32_t>(position);
        // The exact test keeps the last sample, which lies on the last node, from reading beyond it.
        return position == i ? _nodes[i] : _nodes[i] + (_nodes[i + 1] - _nodes[i]) * (position - i);
    }

protected:
    std::string_view className() const override { return "BTRandomSynthesizer"; }

private:
    // Copied into a plain array so that a sample reads no list.
    std::unique_ptr<double[]> _nodes;
    uint32_t _nodeCount;
    // n - 1, the time of the last sample; 1 for a run of one sample, whose only sample then lies on the first node.
    double _lastSampleTime;
};
