#pragma once

#include <sndfile.h>

#include <memory>
#include <string>

#include "platform/audio/AudioFileType.h"
#include "platform/audio/AudioFormat.h"
#include "platform/audio/sndfile/SndfileFormats.h"

namespace platform {

struct SndfileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};
// An open file of the library, closed when let go.
using SndfilePointer = std::unique_ptr<SNDFILE, SndfileCloser>;

// What the library needs to open a file of the type in the format: a file without a header (the raw type) can
// be read only in the layout it was written with.
inline SF_INFO sndfileInfo(AudioFileType const& type, AudioFormat const& format, double sampleRate, int channels)
{
    SF_INFO info {};
    info.samplerate = int(sampleRate);
    info.channels = channels;
    info.format = SndfileFormats::major(type) | SndfileFormats::subtype(format);
    return info;
}

// The library's words for what went wrong with a file, or with the last open when there is none.
inline std::string sndfileErrorText(SNDFILE* file)
{
    return sf_strerror(file);
}

} // namespace platform
