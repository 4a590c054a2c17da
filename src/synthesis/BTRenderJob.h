#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "platform/notify/Subscription.h"
#include "synthesis/BTAudioClip.h"
#include "synthesis/BTRenderProgress.h"

namespace platform {
class MainThreadSignal;
}

// A render off the main thread. The work runs on a thread of its own (and may share its chunks out to the render
// pool); it reports its progress, gives up once cancelled, and its samples reach the main thread whole, through
// the run loop, when it is done. Created, asked, cancelled and destroyed on the main thread; nothing of the job
// but its progress is shared with the work.
class BTRenderJob {
public:
    // Renders, reporting to the progress; nothing once it is cancelled. It may throw: the job then fails.
    using Work = std::function<std::optional<std::vector<double>>(BTRenderProgress& progress)>;

    // Starts the work at once.
    explicit BTRenderJob(Work work);
    // Cancels the work and waits for its thread.
    ~BTRenderJob();
    BTRenderJob(BTRenderJob const&) = delete;
    BTRenderJob& operator=(BTRenderJob const&) = delete;

    // 0 to 1, as far as the work has said.
    double progress() const { return _progress.fraction(); }
    // The samples have been handed over, or the work failed.
    bool isFinished() const { return _finished; }
    bool hasFailed() const { return _finished && _error; }
    bool isCancelled() const { return _progress.isCancelled(); }
    // Once finished without failing.
    BTAudioClip::Samples const& samples() const { return _samples; }

    // The work stops at its next chunk and nothing is handed over; returns when its thread has ended.
    void cancel();
    // Waits for the work to be done and gives its samples at once (none when cancelled or failed); the observers
    // still hear of the end through the run loop. For whoever needs the sound now.
    BTAudioClip::Samples waitForSamples();

    // Called on the main thread after the work has come on by a hundredth.
    [[nodiscard]] platform::Subscription observeProgress(std::function<void()> observer)
    {
        return _progressObservers.add(std::move(observer));
    }
    // Called on the main thread once, when the job has finished.
    [[nodiscard]] platform::Subscription observeFinish(std::function<void()> observer)
    {
        return _finishObservers.add(std::move(observer));
    }

private:
    void run(Work const& work) noexcept;
    // Main thread: takes over what the ended thread left.
    void join();
    void finish();

    BTRenderProgress _progress;
    std::unique_ptr<platform::MainThreadSignal> _progressed;
    std::unique_ptr<platform::MainThreadSignal> _done;
    // Written by the work's thread before it ends, read on the main thread after it is joined.
    std::optional<std::vector<double>> _result;
    std::exception_ptr _error;
    std::thread _thread;
    BTAudioClip::Samples _samples;
    bool _finished = false;
    platform::CallbackList<> _progressObservers;
    platform::CallbackList<> _finishObservers;
};
