/*
 * Encodes 64-bit float samples with libsndfile into a temporary file that replaces the destination
 * only once it is complete. The constructor creates that file, setClientFormat() opens the encoder
 * on its descriptor, write() may then run repeatedly, and finish() closes, checks and commits. The
 * encoder handle marks the stage: it is null before setClientFormat() and after finish() begins,
 * and open() refuses both. Errors the system reported while writing take precedence over the
 * library's own.
 */
#include "platform/audio/AudioFile.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

#include "platform/audio/AudioFileError.h"
#include "platform/audio/sndfile/DescriptorIO.h"
#include "platform/audio/sndfile/SndfileFormats.h"
#include "platform/audio/sndfile/SndfilePointer.h"
#include "platform/files/ReplacementFile.h"

namespace platform {

namespace {

using Description = AudioStreamBasicDescription;

std::string quoted(std::string const& text)
{
    return "\u201C" + text + "\u201D";
}

// The file's own failures come in the file's terms; the writer speaks of audio files only.
template <typename Step> auto translatingFileErrors(Step step)
{
    try {
        return step();
    } catch (FileWriteError const& error) {
        throw AudioFileError(error.what());
    }
}

uint32_t clientChannelCount(AudioFormat const& client)
{
    auto const& d = client.coreFormat();
    bool const nonInterleaved = d.formatFlags & Description::isNonInterleavedFlag;
    // Stereo interleaved means 16 bytes a frame. Non-interleaved channels would each need a buffer
    // of their own, so only a single channel passes that way.
    bool const layoutFits
        = nonInterleaved ? d.channelsPerFrame == 1 && d.bytesPerFrame == 8 : d.bytesPerFrame == 8 * d.channelsPerFrame;
    // The rate test is a negated range so that NaN fails it too; the upper bound is there because
    // the library keeps the rate in an int.
    if (!client.isFloat() || d.bitsPerChannel != 64 || d.channelsPerFrame == 0 || !layoutFits
        || !(d.sampleRate >= 1 && d.sampleRate <= std::numeric_limits<int>::max()))
        throw std::invalid_argument("samples are written from 64-bit floats, one channel or interleaved");
    return d.channelsPerFrame;
}

} // namespace

// The order of the members matters: io is built from the descriptor of file, and destruction runs
// in reverse, so sndfile goes before the io it was opened through, and file goes last.
struct AudioFile::Impl {
    ReplacementFile file;
    AudioFileType type;
    AudioFormat format;
    DescriptorIO io;
    SF_INFO info {};
    SndfilePointer sndfile;
    // 0 until a client format has been accepted; it then stays set even if opening the encoder
    // fails, so a second attempt is refused.
    uint32_t clientChannels = 0;
    uint64_t framesWritten = 0;

    Impl(std::filesystem::path path, AudioFileType type, AudioFormat format, ReplacementFile::Flush flush)
        : file(translatingFileErrors([&] { return ReplacementFile(std::move(path), flush); }))
        , type(std::move(type))
        , format(std::move(format))
        , io(file.descriptor())
    {
    }

    AudioFileError failure(std::string const& why) const
    {
        return AudioFileError(quoted(file.destination().filename().string()) + " couldn't be saved: " + why);
    }

    // A failed write of the system's says most; else what the library says.
    [[noreturn]] void fail(std::string const& libraryWords) const
    {
        if (io.firstError())
            throw AudioFileError(ReplacementFile::errorForWriting(file.destination(), io.firstError()).what());
        throw failure(libraryWords);
    }

    // Stores integers, where the library's own clipping misses some codings (DWVW and ALAC wrap around).
    bool clampsItself() const { return !format.isFloat() && format.bitsPerChannel() > 0; }

    // The caller's samples are const, so clamping works on a copy, in chunks that keep the memory
    // bounded: 20000 frames go out as 8192, 8192 and 3616.
    void writeFrames(double const* samples, sf_count_t frames)
    {
        if (!clampsItself())
            return writeThrough(samples, frames);
        constexpr sf_count_t chunkFrames = 8192;
        std::vector<double> chunk;
        for (sf_count_t done = 0; done < frames; done += chunkFrames) {
            auto const count = std::min(chunkFrames, frames - done);
            // Offsets count samples, not frames: in stereo the second chunk starts at sample
            // 16384.
            auto const* start = samples + done * clientChannels;
            chunk.assign(start, start + count * clientChannels);
            // NaN compares false with both bounds and would pass through std::clamp, so it becomes
            // silence first.
            for (double& sample : chunk)
                sample = std::isnan(sample) ? 0.0 : std::clamp(sample, -1.0, 1.0);
            writeThrough(chunk.data(), count);
        }
    }

    void writeThrough(double const* samples, sf_count_t frames)
    {
        auto const written = sf_writef_double(sndfile.get(), samples, frames);
        // A negative result must not reach the unsigned total, where it would turn into a huge
        // count.
        framesWritten += uint64_t(std::max<sf_count_t>(written, 0));
        if (written != frames || io.firstError())
            fail(sndfileErrorText(sndfile.get()));
    }

    void close()
    {
        // Releasing the handle first keeps its destructor from closing it again. Closing can still
        // write buffered data and the header, so an error may first show up here; with the handle
        // gone, the message comes from the status number.
        int const status = sf_close(sndfile.release());
        if (status != SF_ERR_NO_ERROR || io.firstError())
            fail(sf_error_number(status));
    }

    // A writer that reported success may still have left a file that no reader takes (a FLAC file of no samples
    // is empty): such a file never takes the place of another.
    void checkReadsBack() const
    {
        // A raw file has no header, so the reader must be told rate, channels and format; for
        // other types the library expects an empty description and fills it in.
        SF_INFO written = SndfileFormats::major(type) == SF_FORMAT_RAW ? info : SF_INFO {};
        SndfilePointer reader(sf_open(file.temporaryPath().c_str(), SFM_READ, &written));
        // More frames than were written are accepted, since block-based codings can pad the last
        // block; fewer mean lost samples.
        if (reader && (written.format & SF_FORMAT_TYPEMASK) == SndfileFormats::major(type)
            && uint64_t(written.frames) >= framesWritten)
            return;
        if (framesWritten == 0)
            throw failure("a file of the type " + quoted(type.name()) + " can't hold a sound without samples.");
        throw failure("the finished file doesn't read back.");
    }
};

AudioFile::AudioFile(std::filesystem::path path, AudioFileType type, AudioFormat format, ReplacementFile::Flush flush)
    : _impl(std::make_unique<Impl>(std::move(path), std::move(type), std::move(format), flush))
{
}

AudioFile::~AudioFile() = default;

AudioFile::Impl& AudioFile::open() const
{
    if (!_impl->sndfile)
        throw std::logic_error("the audio file is not open for writing: set a client format first, once");
    return *_impl;
}

void AudioFile::setClientFormat(AudioFormat const& clientFormat)
{
    auto& impl = *_impl;
    if (impl.sndfile || impl.clientChannels)
        throw std::logic_error("the client format of an audio file is set once");
    impl.clientChannels = clientChannelCount(clientFormat);
    // A channel count of 0 in the file's format leaves it open, and the client's count is used.
    auto const fileChannels = impl.format.channelsPerFrame() ? impl.format.channelsPerFrame() : impl.clientChannels;
    if (fileChannels != impl.clientChannels)
        throw std::invalid_argument("an audio file has as many channels as the samples written to it");
    impl.info = sndfileInfo(impl.type, impl.format, clientFormat.sampleRate(), int(fileChannels));
    if (!SndfileFormats::subtype(impl.format) || !sf_format_check(&impl.info))
        throw impl.failure("the type " + quoted(impl.type.name()) + " can't hold samples in this format.");
    // Opening gets a copy, so that impl.info keeps the requested values for reading a raw file
    // back.
    SF_INFO info = impl.info;
    impl.sndfile.reset(impl.io.open(SFM_WRITE, info));
    if (!impl.sndfile)
        impl.fail(sndfileErrorText(nullptr));
    // Makes the library clip when it converts floats to integers, which covers formats that
    // writeFrames() passes on unclamped.
    sf_command(impl.sndfile.get(), SFC_SET_CLIPPING, nullptr, SF_TRUE);
}

void AudioFile::write(std::span<AudioBuffer const> buffers, uint32_t frameCount)
{
    auto& impl = open();
    // Computed in 64 bits: 2^29 mono frames are 2^32 bytes, which would wrap to 0 in 32 bits and
    // let any buffer pass.
    uint64_t const bytes = uint64_t(frameCount) * 8 * impl.clientChannels;
    if (buffers.size() != 1 || buffers[0].dataByteSize < bytes || (frameCount && !buffers[0].data))
        throw std::invalid_argument("an audio file is written from one buffer that holds every frame");
    impl.writeFrames(static_cast<double const*>(buffers[0].data), frameCount);
}

void AudioFile::finish()
{
    auto& impl = open();
    // Closing comes first because the file is complete only then, and the commit last, so that a
    // file failing the check never replaces the destination. A failure at any step leaves the
    // encoder closed, so finish() can't be retried.
    impl.close();
    impl.checkReadsBack();
    translatingFileErrors([&] { impl.file.commit(); });
}

AudioBuffer AudioFile::bufferWithSamples(std::span<double const> samples)
{
    if (samples.size_bytes() > std::numeric_limits<uint32_t>::max())
        throw AudioFileError("The sound is too long to be saved in one piece.");
    // The buffer borrows the samples, which must outlive its use. The size limit allows at most
    // 536870911 doubles. The channel count is a fixed 1 even for interleaved sound; write() goes
    // by the client format and looks only at the size and the pointer.
    return AudioBuffer {1, uint32_t(samples.size_bytes()), const_cast<double*>(samples.data())};
}

} // namespace platform
