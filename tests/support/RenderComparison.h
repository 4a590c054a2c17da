#pragma once

#include <algorithm>
#include <bit>
#include <cstring>
#include <gtest/gtest.h>
#include <numeric>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "synthesis/BTOscillator.h"
#include "synthesis/BTRenderPool.h"

// Checks that every faster way of reading a generator gives the samples of one nextSample() per sample, bit for
// bit. The samples are compared a window at a time, so that counts of 2^24 and more need little memory.
namespace rendercomparison {

constexpr uint32_t window = 1u << 16;

inline BTRenderPool& fourThreads()
{
    static BTRenderPool pool(4);
    return pool;
}

inline BTRenderPool& callerAlone()
{
    static BTRenderPool pool(1);
    return pool;
}

// The count of a random run: mostly one that no width divides, every tenth none and every tenth one sample.
inline uint32_t randomCount(std::mt19937& random, int run)
{
    return run % 10 < 2 ? run % 10 : random() % 20000;
}

// The index of the first sample whose bits differ, or the length when none does.
inline size_t firstDifference(double const* expected, double const* actual, size_t length)
{
    for (size_t i = 0; i < length; ++i) {
        if (std::bit_cast<uint64_t>(expected[i]) != std::bit_cast<uint64_t>(actual[i]))
            return i;
    }
    return length;
}

// Records a failure at the first difference; true when there is none.
inline bool expectSameBits(
    double const* expected, double const* actual, size_t length, uint64_t start, std::string const& what)
{
    size_t const i = firstDifference(expected, actual, length);
    if (i == length)
        return true;
    ADD_FAILURE() << what << ": sample " << start + i << " is " << actual[i] << ", not " << expected[i];
    return false;
}

// Reads count samples by fill() in pieces of random lengths, now and then of none or one.
inline void fillInPieces(BTSynthesizer& synthesizer, double* out, uint32_t count, std::mt19937& random)
{
    for (uint32_t done = 0; done < count;) {
        uint32_t const part = std::min<uint32_t>(count - done, random() % 4 == 0 ? random() % 2 : random() % 9000);
        synthesizer.fill(out + done, part);
        done += part;
    }
}

// Reads the window's samples of a closed form at its times in a random order, in runs, and some of them again.
inline void readShuffled(
    BTSynthesizer const& synthesizer, uint32_t start, uint32_t length, double* out, std::mt19937& random)
{
    std::vector<uint32_t> times(length);
    std::iota(times.begin(), times.end(), start);
    std::shuffle(times.begin(), times.end(), random);
    for (uint32_t i = 0; i < length / 8; ++i)
        times.push_back(start + random() % length);
    std::vector<double> values(times.size());
    for (size_t done = 0; done < times.size();) {
        auto const part = static_cast<uint32_t>(std::min<size_t>(times.size() - done, 1 + random() % 5000));
        synthesizer.samplesAt(BTSampleTimes::listed(times.data() + done), values.data() + done, part);
        done += part;
    }
    std::fill_n(out, length, -12345.0);
    for (size_t i = 0; i < times.size(); ++i) {
        double& slot = out[times[i] - start];
        if (i < length || std::bit_cast<uint64_t>(slot) == std::bit_cast<uint64_t>(values[i]))
            slot = values[i];
        else
            slot = -54321.0; // read again, it came out differently
    }
}

// The generators of one synthesizable of count n, read every way: one by nextSample() (the reference), one by
// fill() in random pieces, one by nextSample() and fill() by turns; a closed form also by samplesAt() in order,
// shuffled, and from four threads at once.
inline void expectEveryReadingAlike(
    BTSynthesizable const& synthesizable, uint32_t count, std::mt19937& random, std::string const& name)
{
    auto reference = synthesizable.synthesizerWithSampleCount(count);
    auto filled = synthesizable.synthesizerWithSampleCount(count);
    auto byTurns = synthesizable.synthesizerWithSampleCount(count);
    auto const closed = synthesizable.synthesizerWithSampleCount(count);
    std::vector<double> expected(window), actual(window);
    for (uint64_t start = 0; start < count; start += window) {
        uint32_t const length = static_cast<uint32_t>(std::min<uint64_t>(window, count - start));
        for (uint32_t i = 0; i < length; ++i)
            expected[i] = reference->nextSample();
        fillInPieces(*filled, actual.data(), length, random);
        if (!expectSameBits(expected.data(), actual.data(), length, start, name + ", read by fill"))
            return;
        uint32_t const split = random() % (length + 1);
        for (uint32_t i = 0; i < split; ++i)
            actual[i] = byTurns->nextSample();
        byTurns->fill(actual.data() + split, length - split);
        if (!expectSameBits(expected.data(), actual.data(), length, start, name + ", read by turns"))
            return;
        // Long runs are read out of order in their first and last windows and every sixteenth.
        bool const lastWindow = start + window >= count;
        if (!closed->isClosedForm() || !(lastWindow || start % (16 * window) == 0))
            continue;
        closed->samplesAt(BTSampleTimes::from(static_cast<uint32_t>(start)), actual.data(), length);
        if (!expectSameBits(expected.data(), actual.data(), length, start, name + ", read in order"))
            return;
        readShuffled(*closed, static_cast<uint32_t>(start), length, actual.data(), random);
        if (!expectSameBits(expected.data(), actual.data(), length, start, name + ", read shuffled"))
            return;
        std::vector<std::thread> threads;
        uint32_t const quarter = (length + 3) / 4;
        for (uint32_t from = 0; from < length; from += quarter) {
            threads.emplace_back([&, from] {
                uint32_t const part = std::min(quarter, length - from);
                closed->samplesAt(BTSampleTimes::from(static_cast<uint32_t>(start) + from), &actual[from], part);
            });
        }
        for (auto& thread : threads)
            thread.join();
        if (!expectSameBits(expected.data(), actual.data(), length, start, name + ", read by four threads"))
            return;
    }
}

// What a sound is made of.
struct Sound {
    BTSynthesizable const& waveForm;
    BTSynthesizable const& amplitude;
    BTSynthesizable const& frequency;
    double middleFrequency;
    double samplingRate;
    uint32_t sampleCount;

    BTOscillator oscillator() const
    {
        return BTOscillator(waveForm, amplitude, frequency, middleFrequency, samplingRate, sampleCount);
    }
};

// A sound rendered by the caller alone, on four threads, and read by fill() in random pieces, against the
// oscillator read sample by sample.
inline void expectEveryRenderingAlike(Sound const& sound, std::mt19937& random, std::string const& name)
{
    auto reference = sound.oscillator();
    auto filled = sound.oscillator();
    auto const alone = sound.oscillator().render(callerAlone());
    auto const threaded = sound.oscillator().render(fourThreads());
    ASSERT_TRUE(alone && threaded) << name;
    ASSERT_EQ(alone->size(), sound.sampleCount) << name;
    ASSERT_EQ(threaded->size(), sound.sampleCount) << name;
    std::vector<double> expected(window), actual(window);
    for (uint64_t start = 0; start < sound.sampleCount; start += window) {
        uint32_t const length = static_cast<uint32_t>(std::min<uint64_t>(window, sound.sampleCount - start));
        for (uint32_t i = 0; i < length; ++i)
            expected[i] = reference.nextSample();
        fillInPieces(filled, actual.data(), length, random);
        if (!expectSameBits(expected.data(), actual.data(), length, start, name + ", read by fill")
            || !expectSameBits(expected.data(), alone->data() + start, length, start, name + ", rendered alone")
            || !expectSameBits(
                expected.data(), threaded->data() + start, length, start, name + ", rendered on four threads"))
            return;
    }
}

} // namespace rendercomparison
