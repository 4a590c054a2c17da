#include "synthesis/BTRandomSynthesizer.h"

#include <algorithm>

namespace {
constexpr double silence[] = {0.0};
}

BTRandomSynthesizer::BTRandomSynthesizer(std::span<double const> nodes, uint32_t sampleCount)
    : BTFormulaSynthesizer(sampleCount)
{
    // An empty list becomes a single zero node, because valueAt() reads at least _nodes[0].
    if (nodes.empty())
        nodes = silence;
    _nodeCount = static_cast<uint32_t>(nodes.size());
    _nodes = std::make_unique_for_overwrite<double[]>(_nodeCount);
    std::copy(nodes.begin(), nodes.end(), _nodes.get());
    // With 5 samples the divisor is 4, so time 4 gives exactly 1.
    _lastSampleTime = sampleCount > 1 ? static_cast<double>(sampleCount - 1) : 1.0;
}
