#pragma once

#include <sndfile.h>

namespace platform {

// The library's file operations on a descriptor of ours, so that no failed write goes unseen: some codings
// buffer their output and report nothing when the disk is full. Internal to the audio framework.
class DescriptorIO {
public:
    explicit DescriptorIO(int descriptor)
        : _descriptor(descriptor)
    {
    }

    // Opens the library's file on the descriptor; nullptr with the library's error when it can't.
    SNDFILE* open(int mode, SF_INFO& info);
    // The errno value of the first operation that failed, or 0.
    int firstError() const { return _firstError; }

private:
    static SF_VIRTUAL_IO const& operations();
    sf_count_t fail(sf_count_t result);

    int _descriptor;
    int _firstError = 0;
};

} // namespace platform
