#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/AudioFormat.h"

// Whether samples read back from a file of the format are what was written, as far as the format can hold them:
// integers within two steps of their size (the library scales by 2^(bits−1) − 1 when it writes and by 2^(bits−1)
// when it reads; any coding that keeps a sample size is lossless), floats to their
// precision, lossy codings to a plain likeness (a signal well above the noise they add).
inline void expectWithinPrecision(std::vector<double> const& readBack, std::vector<double> const& written,
    platform::AudioFormat const& format, std::string const& name)
{
    ASSERT_GE(readBack.size(), written.size()) << name;
    if (format.bitsPerChannel() == 0) {
        double signal = 0;
        double noise = 0;
        for (std::size_t i = 0; i < written.size(); ++i) {
            signal += written[i] * written[i];
            noise += (readBack[i] - written[i]) * (readBack[i] - written[i]);
        }
        EXPECT_GT(10 * std::log10(signal / noise), 15.0) << name << ": a lossy coding keeps the sound recognisable";
        return;
    }
    double const step = format.isFloat() ? 0 : 2.0 / double(1ull << (format.bitsPerChannel() - 1));
    double const relative = format.isFloat() && format.bitsPerChannel() == 32 ? 1.0 / (1 << 24) : 1e-15;
    for (std::size_t i = 0; i < written.size(); ++i) {
        double const tolerance = step + std::abs(written[i]) * relative;
        ASSERT_NEAR(readBack[i], written[i], tolerance) << name << " sample " << i;
    }
}
