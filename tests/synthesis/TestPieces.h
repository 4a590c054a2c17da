#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "support/SampleReading.h"
#include "synthesis/BTLineSynthesizer.h"
#include "synthesis/BTRow.h"

// Pieces of a row for the tests, standing in for blocks.
class TestPiece : public BTRowPiece {
public:
    using Make = std::function<std::unique_ptr<BTSynthesizer>(uint32_t sampleCount)>;

    TestPiece(float width, Make make)
        : _width(width)
        , _make(std::move(make))
    {
    }

    float width() const override { return _width; }
    std::unique_ptr<BTSynthesizer> synthesizerWithSampleCount(uint32_t sampleCount) const override
    {
        return _make ? _make(sampleCount) : nullptr;
    }

private:
    float _width;
    Make _make;
};

using TestPieces = std::vector<std::shared_ptr<TestPiece>>;

// A line as the line block makes it: negative exactly in the minus half (position 3).
inline std::shared_ptr<TestPiece> linePiece(float width, double left, double right, int position = 2)
{
    return std::make_shared<TestPiece>(
        width, [=](uint32_t n) { return std::make_unique<BTLineSynthesizer>(left, right, position == 3, n); });
}

// A generator that yields the given values in turn, whatever its count.
class ReplaySynthesizer final : public BTSynthesizer {
public:
    ReplaySynthesizer(std::vector<double> values, uint32_t sampleCount)
        : BTSynthesizer(sampleCount)
        , _values(std::move(values))
    {
    }
    double nextSample() override
    {
        double const value = _values.at(sampleTime() % _values.size());
        incrementSampleTime();
        return value;
    }

private:
    std::vector<double> _values;
};

// A synthesizable that replays fixed values: a wave form table, a loudness or a pitch curve given sample by sample.
class ReplaySynthesizable final : public BTSynthesizable {
public:
    explicit ReplaySynthesizable(std::vector<double> values)
        : _values(std::move(values))
    {
    }
    std::unique_ptr<BTSynthesizer> synthesizerWithSampleCount(uint32_t sampleCount) const override
    {
        return std::make_unique<ReplaySynthesizer>(_values, sampleCount);
    }

private:
    std::vector<double> _values;
};
