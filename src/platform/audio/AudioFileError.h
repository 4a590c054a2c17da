#pragma once

#include <stdexcept>

namespace platform {

// Why an audio file could not be written or read, in words for the user.
class AudioFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace platform
