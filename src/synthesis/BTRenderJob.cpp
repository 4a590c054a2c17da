/*
 * Runs the work on its own thread and brings the outcome back through a signal. run() stores a
 * result or an error before raising it, and finish() then joins the thread and calls the
 * observers. Cancelling, or waiting for the samples, joins earlier.
 */
#include "synthesis/BTRenderJob.h"

#include "platform/runloop/MainThreadSignal.h"

// The signals exist before the thread starts and outlive it, so that every raise reaches one.
BTRenderJob::BTRenderJob(Work work)
    : _progress([this] { _progressed->raise(); })
    , _progressed(std::make_unique<platform::MainThreadSignal>([this] { _progressObservers.call(); }))
    , _done(std::make_unique<platform::MainThreadSignal>([this] { finish(); }))
{
    _thread = std::thread([this, work = std::move(work)] { run(work); });
}

BTRenderJob::~BTRenderJob()
{
    cancel();
}

void BTRenderJob::run(Work const& work) noexcept
{
    try {
        _result = work(_progress);
    } catch (...) {
        // An exception leaving this noexcept function would end the program.
        _error = std::current_exception();
    }
    _done->raise();
}

void BTRenderJob::join()
{
    // Whoever joins first moves the result; later calls change nothing.
    if (!_thread.joinable())
        return;
    _thread.join();
    if (_result && !isCancelled())
        _samples = std::make_shared<std::vector<double> const>(std::move(*_result));
    _result.reset();
}

void BTRenderJob::cancel()
{
    if (_finished)
        return;
    _progress.cancel();
    join();
    _samples.reset();
}

BTAudioClip::Samples BTRenderJob::waitForSamples()
{
    join();
    return _samples;
}

void BTRenderJob::finish()
{
    // A signal raised before cancel() can still arrive here, and then no observer is called.
    if (_finished || isCancelled())
        return;
    join();
    _finished = true;
    _finishObservers.call();
}
