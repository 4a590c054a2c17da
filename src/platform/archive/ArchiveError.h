#pragma once

#include <stdexcept>

namespace platform {

// What reading an archive throws for any input it cannot read, and what writing one throws for a graph it cannot
// store; the message says why in a sentence that can be shown to the user.
class ArchiveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace platform
