#pragma once

#include <string>

namespace platform {

// What went wrong with a document operation: a domain, a code within it and words for the user. The Cocoa domain's
// code for an operation the user cancelled is the one failure that no alert reports.
struct Error {
    static constexpr char const* cocoaErrorDomain = "NSCocoaErrorDomain";
    static constexpr int userCancelledError = 3072;

    std::string domain;
    int code = 0;
    std::string description;

    static Error userCancelled()
    {
        return Error {cocoaErrorDomain, userCancelledError, "The operation was cancelled."};
    }
    // A failure the user is told about, in the Cocoa domain.
    static Error withDescription(std::string description, int code = 0)
    {
        return Error {cocoaErrorDomain, code, std::move(description)};
    }
    bool isUserCancelled() const { return domain == cocoaErrorDomain && code == userCancelledError; }
};

// Fills the caller's error, where the caller asked for one.
inline void report(Error* destination, Error error)
{
    if (destination)
        *destination = std::move(error);
}

} // namespace platform
