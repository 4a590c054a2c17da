#include "platform/audio/AudioStreamCloser.h"

#include <deque>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

namespace platform {

// The streams waiting to be closed, shared by the owner and the thread that closes them.
class AudioStreamCloser::Queue {
public:
    struct Entry {
        std::unique_ptr<AudioStream> stream;
        AudioStream::StopMode mode;
        std::shared_ptr<UnheardFrames> unheard;
    };

    // True when nothing works through the queue yet: the caller has to start that.
    bool add(Entry entry)
    {
        std::lock_guard lock(_mutex);
        _streams.push_back(std::move(entry));
        return !std::exchange(_closing, true);
    }

    void closeAll()
    {
        while (auto next = take()) {
            next->stream->stop(next->mode);
            if (next->unheard)
                next->unheard->measure(next->stream->unplayedFrameCount());
            next->stream.reset();
        }
    }

private:
    std::optional<Entry> take()
    {
        std::lock_guard lock(_mutex);
        if (_streams.empty()) {
            _closing = false;
            return std::nullopt;
        }
        auto entry = std::move(_streams.front());
        _streams.pop_front();
        return entry;
    }

    std::mutex _mutex;
    std::deque<Entry> _streams;
    bool _closing = false;
};

AudioStreamCloser::AudioStreamCloser()
    : _queue(std::make_shared<Queue>())
{
}

void AudioStreamCloser::close(
    std::unique_ptr<AudioStream> stream, AudioStream::StopMode mode, std::shared_ptr<UnheardFrames> unheard)
{
    if (!_queue->add({std::move(stream), mode, std::move(unheard)}))
        return;
    try {
        std::thread([queue = _queue] { queue->closeAll(); }).detach();
    } catch (std::system_error const&) {
        // Without a thread to be had, closing here beats leaving the device open.
        _queue->closeAll();
    }
}

} // namespace platform
