/*
 * Builds an AudioFormat from a stream description: the layout yields a libsndfile subtype, which
 * in turn yields the name.
 */
#include "platform/audio/AudioFormat.h"

#include "platform/audio/sndfile/SndfileFormats.h"

namespace platform {

AudioFormat AudioFormat::formatWithCoreFormat(AudioStreamBasicDescription const& description)
{
    AudioFormat format;
    format._description = description;
    format._encoding = SndfileFormats::subtypeOfLinearPCM(description);
    format._name = SndfileFormats::subtypeName(format._encoding);
    // Derived from the float flag here, not measured.
    format._keepsSamplesBeyondFullScale = format.isFloat();
    return format;
}

} // namespace platform
