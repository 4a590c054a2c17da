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
    uint32_t startTime = 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
        _synthesizers.push_back(requireSynthesizer(*pieces[i], counts[i]));
        _startTimes.push_back(startTime);
        startTime += counts[i];
    }
    _currentSynthesizer = _synthesizers.front().get();
    _closedForm = std::all_of(_synthesizers.begin(), _synthesizers.end(),
        [](auto const& synthesizer) { return synthesizer->isClosedForm(); });
}

double BTSynthesizerArray::nextSample()
{
    // Pieces of no samples are passed over without being read.
    while (_currentSynthesizer->isExhausted() && _currentIndex + 1 < _synthesizers.size())
        _currentSynthesizer = _synthesizers[++_currentIndex].get();
    incrementSampleTime();
    return _currentSynthesizer->nextSample();
}

void BTSynthesizerArray::fill(double* out, uint32_t count)
{
    while (count > 0) {
        while (_currentSynthesizer->isExhausted() && _currentIndex + 1 < _synthesizers.size())
            _currentSynthesizer = _synthesizers[++_currentIndex].get();
        uint32_t const left = _currentSynthesizer->sampleCount() - _currentSynthesizer->sampleTime();
        // Beyond the end, the last generator is asked, as nextSample() would ask it.
        uint32_t const part = left > 0 ? std::min(count, left) : count;
        _currentSynthesizer->fill(out, part);
        advanceSampleTime(part);
        out += part;
        count -= part;
    }
}

size_t BTSynthesizerArray::indexAt(uint32_t time) const
{
    // The last generator that starts at or before the time: one of no samples is followed by one that starts
    // at the same time, so it is never found.
    auto const after = std::upper_bound(_startTimes.begin(), _startTimes.end(), time);
    return static_cast<size_t>(after - _startTimes.begin()) - 1;
}

uint32_t BTSynthesizerArray::runLength(size_t index, BTSampleTimes times, uint32_t count) const
{
    uint32_t const start = _startTimes[index];
    uint32_t const length = _synthesizers[index]->sampleCount();
    if (times.isConsecutive())
        return std::min(count, start + length - times[0]);
    uint32_t run = 1;
    while (run < count && times[run] - start < length)
        ++run;
    return run;
}

void BTSynthesizerArray::samplesAt(BTSampleTimes times, double* out, uint32_t count) const
{
    while (count > 0) {
        size_t const index = indexAt(times[0]);
        uint32_t const run = runLength(index, times, count);
        _synthesizers[index]->samplesAt(times.earlierBy(_startTimes[index]), out, run);
        times = times.droppingFirst(run);
        out += run;
        count -= run;
    }
}
