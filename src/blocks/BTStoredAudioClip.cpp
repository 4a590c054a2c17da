/*
 * Writes a clip's sampling rate and sample bytes under BTAudioClip's own keys, and gives that
 * class's name instead of this wrapper's.
 */
#include "blocks/BTStoredAudioClip.h"

#include "platform/archive/KeyedArchiver.h"
#include "synthesis/BTAudioClip.h"

std::vector<std::string> BTStoredAudioClip::archiveClassChain() const
{
    return {className, "NSObject"};
}

void BTStoredAudioClip::encode(platform::KeyedArchiver& archiver) const
{
    archiver.encodeDouble(BTAudioClip::samplingRateKey(), _clip->samplingRate());
    archiver.encodeData(BTAudioClip::dataKey(), _clip->dataBytes());
}
