/*
 * Follows a render job from its start to the handing over of its samples. The work runs apart from
 * the test's thread, while observers are called and the job counts as finished only when the run
 * loop is run. Tests therefore first wait for the work, then run the loop once and look at the
 * counters. Cancelling or destroying the job in between must keep the end from being heard.
 */
#include <gtest/gtest.h>
#include <semaphore>
#include <stdexcept>

#include "platform/host/offscreen/ManualRunLoop.h"
#include "synthesis/BTRenderJob.h"

namespace {

using Samples = std::vector<double>;

// A job and what its observers heard, on a manual run loop.
struct RenderJobTest : testing::Test {
    // Members are destroyed in reverse order, so the subscriptions go first, then the job, and the
    // loop outlives both.
    platform::ManualRunLoop loop;
    int progressCalls = 0;
    int finishCalls = 0;
    std::unique_ptr<BTRenderJob> job;
    platform::Subscription progressObservation;
    platform::Subscription finishObservation;

    void start(BTRenderJob::Work work)
    {
        // A second start destroys the job before it, while the old subscriptions are still held.
        // The counters are not reset and go on adding up. Observers can be added after the work
        // has begun, as nothing is reported before the loop runs.
        job = std::make_unique<BTRenderJob>(std::move(work));
        progressObservation = job->observeProgress([this] { ++progressCalls; });
        finishObservation = job->observeFinish([this] { ++finishCalls; });
    }
};

// Work that runs until it is cancelled.
std::optional<Samples> untilCancelled(BTRenderProgress& progress)
{
    // Nothing but a cancel ends this loop, so a job that failed to pass it on would hang the test.
    while (!progress.isCancelled())
        std::this_thread::yield();
    return std::nullopt;
}

} // namespace

TEST_F(RenderJobTest, HandsTheSamplesToTheMainThreadWholeThroughTheRunLoop)
{
    start([](BTRenderProgress&) { return Samples {1.0, 2.0, 3.0}; });
    // Waits for the work without running the loop, which is why the job still counts as unfinished
    // below.
    auto const samples = job->waitForSamples();
    ASSERT_TRUE(samples);
    EXPECT_EQ(*samples, (Samples {1.0, 2.0, 3.0}));
    EXPECT_FALSE(job->isFinished()) << "the end is heard through the run loop";
    EXPECT_EQ(finishCalls, 0);
    loop.runOnce();
    EXPECT_TRUE(job->isFinished());
    EXPECT_EQ(finishCalls, 1);
    EXPECT_EQ(job->samples(), samples) << "the same samples, not a copy";
    loop.runOnce();
    EXPECT_EQ(finishCalls, 1) << "once";
    EXPECT_FALSE(job->hasFailed());
}

TEST_F(RenderJobTest, ReportsItsProgressOnTheMainThread)
{
    // The two semaphores hold the work between its steps: halfway says that the first advance is
    // done, goOn lets the second begin. Without them the fraction could already be 1.0 when it is
    // read.
    std::binary_semaphore halfway(0), goOn(0);
    start([&](BTRenderProgress& progress) {
        progress.setTotal(2);
        progress.advance(1);
        halfway.release();
        goOn.acquire();
        progress.advance(1);
        return Samples {};
    });
    halfway.acquire();
    EXPECT_EQ(job->progress(), 0.5);
    EXPECT_EQ(progressCalls, 0) << "only through the run loop";
    loop.runOnce();
    EXPECT_EQ(progressCalls, 1);
    goOn.release();
    // Both the last progress and the end are pending after this, so a single run of the loop
    // delivers them.
    job->waitForSamples();
    loop.runOnce();
    EXPECT_EQ(progressCalls, 2);
    EXPECT_EQ(finishCalls, 1);
    EXPECT_EQ(job->progress(), 1.0);
}

TEST_F(RenderJobTest, ACancelledJobStopsAndHandsNothingOver)
{
    start(untilCancelled);
    job->cancel();
    EXPECT_TRUE(job->isCancelled());
    loop.runOnce();
    EXPECT_EQ(finishCalls, 0);
    EXPECT_FALSE(job->isFinished());
    EXPECT_EQ(job->waitForSamples(), nullptr);

    // Also when its work was done already but not yet handed over.
    start([](BTRenderProgress&) { return Samples {1.0}; });
    job->waitForSamples();
    // The samples exist by now but the loop has not run, so cancelling must still drop them.
    job->cancel();
    loop.runOnce();
    EXPECT_EQ(finishCalls, 0);
    EXPECT_EQ(job->samples(), nullptr);
}

TEST_F(RenderJobTest, DestroyingARunningJobCancelsItAndItsEndNeverArrives)
{
    start(untilCancelled);
    // The finish subscription outlives the job here, and running the loop afterwards must not call
    // it.
    job.reset();
    loop.runOnce();
    EXPECT_EQ(finishCalls, 0);
}

TEST_F(RenderJobTest, WorkThatThrowsEndsTheJobWithoutSamples)
{
    // The return type is spelled out because a lambda that only throws would return void. Unlike a
    // cancelled job, a failed one does report its end.
    start([](BTRenderProgress&) -> std::optional<Samples> { throw std::bad_alloc(); });
    EXPECT_EQ(job->waitForSamples(), nullptr);
    loop.runOnce();
    EXPECT_EQ(finishCalls, 1);
    EXPECT_TRUE(job->hasFailed());
}

TEST_F(RenderJobTest, AnObserverMayLetGoOfTheJob)
{
    start([](BTRenderProgress&) { return Samples {1.0}; });
    // Replaces the counting observer. The job is destroyed from within its own callback, so it
    // must not touch its members once the observer has returned.
    finishObservation = job->observeFinish([this] { job.reset(); });
    job->waitForSamples();
    loop.runOnce();
    EXPECT_EQ(job, nullptr);
}
