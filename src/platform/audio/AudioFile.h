#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>

#include "platform/audio/AudioFileType.h"
#include "platform/audio/AudioFormat.h"
#include "platform/audio/AudioInputRenderer.h"
#include "platform/files/ReplacementFile.h"

namespace platform {

// Writes a new audio file of a type in one of its formats, from samples handed over in the client format.
// Nothing appears at the path before finish(): the file is written under a temporary name beside it, read back
// to check it, flushed and then renamed into place, replacing a file that was there. Samples beyond full scale
// are clamped to it, never wrapped around, in formats that can't hold them. Every failure throws an
// AudioFileError and leaves no file behind; so does letting go of the writer unfinished. Main thread only.
class AudioFile {
public:
    // Creates the temporary file; throws when the folder is missing or can't be written. Only a file that is read
    // once and thrown away goes without waiting for the disk.
    AudioFile(std::filesystem::path path, AudioFileType type, AudioFormat format,
        ReplacementFile::Flush flush = ReplacementFile::Flush::Yes);
    ~AudioFile();
    AudioFile(AudioFile const&) = delete;
    AudioFile& operator=(AudioFile const&) = delete;

    // How the samples come: 64-bit float linear PCM at the sound's sampling rate, one channel, or interleaved
    // channels in one buffer. The file gets this rate and, where its format leaves it open, this channel count.
    // Anything else is a programming error (std::invalid_argument).
    void setClientFormat(AudioFormat const& clientFormat);
    // Writes frameCount frames from the buffers (one buffer); too short a buffer is a programming error.
    void write(std::span<AudioBuffer const> buffers, uint32_t frameCount);
    // Completes the file, checks that it reads back and puts it in place.
    void finish();

    // A buffer that hands samples to write(), which never changes them. Throws an AudioFileError for more bytes
    // than a buffer can describe (2^32 − 1).
    static AudioBuffer bufferWithSamples(std::span<double const> samples);

private:
    struct Impl;
    Impl& open() const;
    std::unique_ptr<Impl> _impl;
};

} // namespace platform
