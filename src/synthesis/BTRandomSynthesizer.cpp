#include "synthesis/BTRandomSynthesizer.h"

#include <algorithm>

namespace {
constexpr double silence[] = {0.0};
}

BTRandomSynthesizer::BTRandomSynthesizer(std::span<double const> nodes, uint32_t sampleCount)
    : BTSynthesizer(sampleCount)
{
    if (nodes.empty())
        nodes = silence;
    _nodeCount = static_cast<uint32_t>(nodes.size());
    _nodes = std::make_unique_for_overwrite<double[]>(_nodeCount);
    std::copy(nodes.begin(), nodes.end(), _nodes.get());
    _lastSampleTime = sampleCount > 1 ? static_cast<double>(sampleCount - 1) : 1.0;
}

double BTRandomSynthesizer::nextSample()
{
    double const t = sampleTime();
    double const position = (t / _lastSampleTime) * (static_cast<double>(_nodeCount) - 1.0);
    auto const i = static_cast<uint32_t>(position);
    // The exact test keeps the last sample, which lies on the last node, from reading beyond it.
    double const value = position == i ? _nodes[i] : _nodes[i] + (_nodes[i + 1] - _nodes[i]) * (position - i);
    incrementSampleTime();
    return value;
}
