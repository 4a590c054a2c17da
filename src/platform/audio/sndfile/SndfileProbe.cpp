#include "platform/audio/sndfile/SndfileProbe.h"

#include <sndfile.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <system_error>

#include "platform/audio/AudioFile.h"
#include "platform/audio/AudioFileError.h"
#include "platform/audio/AudioFileReader.h"
#include "platform/audio/sndfile/SndfileFormats.h"

namespace platform {

namespace {

using Description = AudioStreamBasicDescription;

constexpr double probeRate = 44100;
constexpr std::size_t loudLength = 2048;
// An awkward length, so that a writer that loses a last partial block shows it.
constexpr std::size_t probeLength = loudLength + 2051;
// Lossy codings take a while to settle at a change of level.
constexpr std::size_t judgedStart = loudLength + 512;

// A loud tone beyond full scale to see whether samples keep their value there, then a quiet one to the end to
// judge how faithfully they come back.
std::vector<double> const& probeSound()
{
    static std::vector<double> const sound = [] {
        std::vector<double> samples(probeLength);
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = (i < loudLength ? 1.25 : 0.5) * std::sin(double(i) * 2 * M_PI * 441 / probeRate);
        return samples;
    }();
    return sound;
}

AudioFormat probeClientFormat()
{
    uint32_t flags = Description::isFloatFlag | Description::isPackedFlag | Description::isNonInterleavedFlag;
    if constexpr (std::endian::native == std::endian::big)
        flags |= Description::isBigEndianFlag;
    return AudioFormat::formatWithCoreFormat(Description {probeRate, AudioFormat::linearPCM, flags, 8, 1, 8, 1, 64});
}

// Integers lose about 6 dB per bit they lack, floats keep 24 or 53 bits, lossy codings anything above noise.
double requiredSignalToNoise(AudioFormat const& format)
{
    if (format.isFloat())
        return format.bitsPerChannel() == 32 ? 130 : 250;
    if (format.bitsPerChannel() == 0)
        return 15;
    return 6.0 * format.bitsPerChannel() - 16;
}

double signalToNoise(std::vector<double> const& readBack)
{
    double signal = 0;
    double noise = 0;
    for (std::size_t i = judgedStart; i < probeLength; ++i) {
        double const error = readBack[i] - probeSound()[i];
        signal += probeSound()[i] * probeSound()[i];
        noise += error * error;
    }
    return noise == 0 ? INFINITY : 10 * std::log10(signal / noise);
}

double loudPeak(std::vector<double> const& readBack)
{
    double peak = 0;
    for (std::size_t i = 0; i < loudLength; ++i)
        peak = std::max(peak, std::abs(readBack[i]));
    return peak;
}

void writeProbeSound(std::filesystem::path const& path, AudioFileType const& type, AudioFormat const& format)
{
    AudioFile file(path, type, format, ReplacementFile::Flush::No);
    file.setClientFormat(probeClientFormat());
    auto const buffer = AudioFile::bufferWithSamples(probeSound());
    file.write({&buffer, 1}, uint32_t(probeSound().size()));
    file.finish();
}

// The format as it really behaves, or none when it doesn't write or doesn't read back what was written.
std::optional<AudioFormat> probe(std::filesystem::path const& folder, int major, int subtype)
{
    SF_INFO claimed {};
    claimed.samplerate = int(probeRate);
    claimed.channels = 1;
    claimed.format = major | subtype;
    // SD2 keeps a resource fork in a second file that a file written through a descriptor can't name: libsndfile
    // then leaves "._" in the working folder. It can't be offered anyway.
    if (major == SF_FORMAT_SD2 || !sf_format_check(&claimed))
        return std::nullopt;
    auto const type = SndfileFormats::type(major, {});
    auto const format = SndfileFormats::format(major, subtype);
    auto const path = folder / ("probe." + type.extensions().front());
    try {
        writeProbeSound(path, type, format);
        auto const readBack = AudioFileReader::read(path, {type, format, probeRate, 1}).samples;
        if (readBack.size() < probeSound().size() || signalToNoise(readBack) < requiredSignalToNoise(format))
            return std::nullopt;
        return SndfileFormats::withKeepsSamplesBeyondFullScale(format, loudPeak(readBack) > 1.05);
    } catch (AudioFileError const&) {
        return std::nullopt;
    }
}

// A folder of our own for the probe's files, gone with them afterwards.
class ProbeFolder {
public:
    ProbeFolder()
    {
        auto pattern = (std::filesystem::temp_directory_path() / "brimtone-probe-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            _path = pattern;
    }
    ~ProbeFolder()
    {
        std::error_code ignored;
        if (!_path.empty())
            std::filesystem::remove_all(_path, ignored);
    }
    std::filesystem::path const& path() const { return _path; }

private:
    std::filesystem::path _path;
};

} // namespace

std::vector<AudioFileType> probeEncodableFileTypes()
{
    ProbeFolder folder;
    std::vector<AudioFileType> types;
    if (folder.path().empty())
        return types;
    for (int major : SndfileFormats::majors()) {
        std::vector<AudioFormat> formats;
        for (int subtype : SndfileFormats::subtypes()) {
            if (auto format = probe(folder.path(), major, subtype))
                formats.push_back(*format);
        }
        if (!formats.empty())
            types.push_back(SndfileFormats::type(major, std::move(formats)));
    }
    return types;
}

} // namespace platform
