/*
 * Words the errors for files beyond a limit, taking the number in each message from the limits
 * passed in, so it stays true when a caller sets its own. The errors are returned, not thrown; the
 * throw belongs to the caller.
 */
#include "platform/archive/ArchiveLimitErrors.h"

#include <string>

namespace platform {

ArchiveError tooLargeFile(ArchiveLimits const& limits)
{
    return ArchiveError("the file is larger than " + std::to_string(limits.maxInputBytes) + " bytes");
}

ArchiveError tooManyValues(ArchiveLimits const& limits)
{
    return ArchiveError("the file holds more than " + std::to_string(limits.maxValues) + " values");
}

ArchiveError tooManyBytes(ArchiveLimits const& limits)
{
    return ArchiveError(
        "the file's strings and data come to more than " + std::to_string(limits.maxPayloadBytes) + " bytes");
}

ArchiveError nestedTooDeep(ArchiveLimits const& limits)
{
    return ArchiveError(
        "the file's values are nested more than " + std::to_string(limits.maxNestingDepth) + " levels deep");
}

// Concerns archived objects that refer to each other, whereas nestedTooDeep concerns the
// containers of the property list.
ArchiveError objectsNestedTooDeep(ArchiveLimits const& limits)
{
    return ArchiveError(
        "the archive's objects are nested more than " + std::to_string(limits.maxObjectDepth) + " levels deep");
}

} // namespace platform
