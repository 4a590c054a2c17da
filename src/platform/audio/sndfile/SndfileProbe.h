#pragma once

#include <vector>

#include "platform/audio/AudioFileType.h"

namespace platform {

// Finds out which file types and formats the library really writes here, at the sampling rate of the sounds
// the program makes: every (type, format) pair it claims is written through AudioFile as a short sound and read
// back. Internal to the audio framework. Main thread only.
std::vector<AudioFileType> probeEncodableFileTypes();

} // namespace platform
