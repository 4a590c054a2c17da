#include "synthesis/BTSynthesizerArray.h"

#include <algorithm>
#include <stdexcept>

namespace {

// A share from its single-precision target: negative (or undefined) counts as 0, and no share exceeds what is left.
uint32_t shareFromTarget(float target, uint32_t remaining)
{
    if (!(target > 0.0f))
        return 0;
    if (static_cast<double>(target) >= static_cast<double>(remaining))
        return remaining;
    return static_cast<uint32_t>(target);
}

std::vector<float> widthsOf(std::span<BTRowPiece const* const> pieces)
{
    std::vector<float> widths(pieces.size());
    std::transform(pieces.begin(), pieces.end(), widths.begin(), [](auto piece) { return piece->width(); });
    return widths;
}

} // namespace

// The arithmetic is single precision on purpose: shares must come out the same as they always have.
std::vector<uint32_t> BTSynthesizerArray::shares(std::span<float const> widths, uint32_t sampleCount)
{
    float total = 0.0f;
    for (float width : widths)
        total += width;

    std::vector<uint32_t> result;
    result.reserve(widths.size());
    float const count = static_cast<float>(sampleCount);
    float accumulated = 0.0f;
    uint32_t used = 0;
    for (size_t i = 0; i < widths.size(); ++i) {
        accumulated += widths[i];
        uint32_t const remaining = sampleCount - used;
        // Up to 2^24 the last target is exactly the remainder; above, float(n) is rounded, so take it outright.
        bool const isLast = i + 1 == widths.size();
        float const target = count * (accumulated / total) - static_cast<float>(used);
        uint32_t const share = isLast ? remaining : shareFromTarget(target, remaining);
        result.push_back(share);
        used += share;
    }
    return result;
}

BTSynthesizerArray::BTSynthesizerArray(std::span<BTRowPiece const* const> pieces, uint32_t sampleCount)
    : BTSynthesizer(sampleCount)
{
    if (pieces.empty())
        throw std::logic_error("an empty row has no pieces to play; it is silence");
    auto const counts = shares(widthsOf(pieces), sampleCount);
    _synthesizers.reserve(pieces.size());
    for (size_t i = 0; i < pieces.size(); ++i)
        _synthesizers.push_back(requireSynthesizer(*pieces[i], counts[i]));
    _currentSynthesizer = _synthesizers.front().get();
}

double BTSynthesizerArray::nextSample()
{
    // Pieces of no samples are passed over without being read.
    while (_currentSynthesizer->isExhausted() && _currentIndex + 1 < _synthesizers.size())
        _currentSynthesizer = _synthesizers[++_currentIndex].get();
    incrementSampleTime();
    return _currentSynthesizer->nextSample();
}
