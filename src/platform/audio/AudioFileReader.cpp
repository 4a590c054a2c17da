/*
 * Decodes a whole audio file through libsndfile into one vector of interleaved doubles, turning
 * each failure it detects into an AudioFileError that names the file. Both read() overloads end in
 * readWhole() and differ only in the SF_INFO they start from: blank, or filled in from the layout
 * for raw files. Samples arrive in chunks until a short one, and only then are the bound and the
 * library's error state judged.
 */
#include "platform/audio/AudioFileReader.h"

#include <algorithm>

#include "platform/audio/AudioFileError.h"
#include "platform/audio/sndfile/SndfileFormats.h"
#include "platform/audio/sndfile/SndfilePointer.h"

namespace platform {

namespace {

using Contents = AudioFileReader::Contents;

constexpr sf_count_t chunkFrames = 65536;

AudioFileError readError(std::filesystem::path const& path, std::string const& why)
{
    return AudioFileError("\u201C" + path.filename().string() + "\u201D couldn't be read: " + why);
}

Contents readWhole(std::filesystem::path const& path, SF_INFO info, std::size_t maximumSamples)
{
    // sf_open fills in `info`, which is why it is taken by value and read only after this call.
    SndfilePointer file(sf_open(path.c_str(), SFM_READ, &info));
    if (!file)
        throw readError(path, sndfileErrorText(nullptr));
    if (info.channels <= 0)
        throw readError(path, "it has no channels.");
    int const major = info.format & SF_FORMAT_TYPEMASK;
    Contents contents {SndfileFormats::type(major, {}).name(),
        SndfileFormats::format(major, info.format & SF_FORMAT_SUBMASK), double(info.samplerate),
        uint32_t(info.channels), {}};
    auto const channels = std::size_t(info.channels);
    // The header's frame count is not to be trusted: read until the end, but never far beyond the bound.
    for (sf_count_t frames = chunkFrames; frames == chunkFrames;) {
        auto const start = contents.samples.size();
        // Checked before growing, so the vector passes the bound by at most one chunk: 131072
        // samples in stereo.
        if (start > maximumSamples)
            break;
        contents.samples.resize(start + chunkFrames * channels);
        // A negative count becomes 0, which ends the loop and keeps the resize below from wrapping
        // round.
        frames = std::max<sf_count_t>(sf_readf_double(file.get(), contents.samples.data() + start, chunkFrames), 0);
        contents.samples.resize(start + std::size_t(frames) * channels);
    }
    if (contents.samples.size() > maximumSamples)
        throw readError(path, "it holds more samples than can be taken in.");
    // A decoding error can end the loop just as the end of the file does; only the error state
    // tells them apart.
    if (sf_error(file.get()) != SF_ERR_NO_ERROR)
        throw readError(path, sndfileErrorText(file.get()));
    return contents;
}

} // namespace

Contents AudioFileReader::read(std::filesystem::path const& path, std::size_t maximumSamples)
{
    return readWhole(path, SF_INFO {}, maximumSamples);
}

Contents AudioFileReader::read(std::filesystem::path const& path, Layout const& writtenAs, std::size_t maximumSamples)
{
    if (SndfileFormats::major(writtenAs.type) != SF_FORMAT_RAW)
        return read(path, maximumSamples);
    return readWhole(path,
        sndfileInfo(writtenAs.type, writtenAs.format, writtenAs.sampleRate, int(writtenAs.channelsPerFrame)),
        maximumSamples);
}

} // namespace platform
