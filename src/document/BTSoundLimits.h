#pragma once

#include <cstdint>

// How long the sounds of the program may be. Sounds are rendered whole into memory (8 bytes a sample, and 4 more
// for the oscillator's steps while rendering), so these bounds are what keeps a setting or a file from
// asking for more memory than a desktop has.
namespace btsoundlimits {

inline constexpr double samplingRate = 44100.0;
// The longest sound that Create makes or a project may hold: 20 minutes, about 400 MiB of samples.
inline constexpr double longestDuration = 20.0 * 60.0;
inline constexpr uint32_t maxSoundSamples = static_cast<uint32_t>(longestDuration * samplingRate);
// All the sounds of one project together: an hour.
inline constexpr uint64_t maxProjectSamples = static_cast<uint64_t>(60.0 * 60.0 * samplingRate);

} // namespace btsoundlimits
