#pragma once

#include <atomic>
#include <cstdint>

namespace platform {

// How many of the frames that a source supplied were never heard, of a stream that an output unit stopped: the
// device's judgement when the stop returns, its measure once the stream has been aborted. Any thread.
class UnheardFrames {
public:
    explicit UnheardFrames(uint64_t judged)
        : _count(judged)
    {
    }

    uint64_t count() const { return _count.load(); }
    void measure(uint64_t measured) { _count = measured; }

private:
    std::atomic<uint64_t> _count;
};

} // namespace platform
