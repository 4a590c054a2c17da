#pragma once

#include <string>
#include <vector>

#include "platform/audio/AudioFileType.h"
#include "platform/audio/AudioFormat.h"

namespace platform {

// What the file library's codes of file types (its major formats) and sample formats (its subtypes) mean in our
// terms, and back. Internal to the audio framework. Main thread only.
class SndfileFormats {
public:
    // Every major format and every subtype the library knows, in its own order.
    static std::vector<int> majors();
    static std::vector<int> subtypes();

    // How files of the major format store samples of the subtype. Whether samples beyond full scale survive is
    // assumed for floats until a measurement says otherwise.
    static AudioFormat format(int major, int subtype);
    static AudioFormat withKeepsSamplesBeyondFullScale(AudioFormat format, bool keeps);
    // The subtype of a linear PCM layout; 0 when no file holds it.
    static int subtypeOfLinearPCM(AudioStreamBasicDescription const& description);
    static std::string subtypeName(int subtype);

    // The type of the major format, offering the formats.
    static AudioFileType type(int major, std::vector<AudioFormat> formats);

    static int major(AudioFileType const& type) { return type._major; }
    static int subtype(AudioFormat const& format) { return format._encoding; }
};

} // namespace platform
