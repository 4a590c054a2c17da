#pragma once

#include "platform/archive/ArchiveError.h"
#include "platform/archive/ArchiveLimits.h"

namespace platform {

// The errors for a file that goes beyond a limit, worded the same by every reader.
ArchiveError tooLargeFile(ArchiveLimits const& limits);
ArchiveError tooManyValues(ArchiveLimits const& limits);
ArchiveError tooManyBytes(ArchiveLimits const& limits);
ArchiveError nestedTooDeep(ArchiveLimits const& limits);
ArchiveError objectsNestedTooDeep(ArchiveLimits const& limits);

} // namespace platform
