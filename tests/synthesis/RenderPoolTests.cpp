/*
 * Checks the pool that spreads numbered tasks over threads, and the progress object through which
 * a render reports its work and learns of cancelling. A batch blocks its caller until its tasks
 * are done, so results can be read without further locking. The last test joins the two by
 * rendering an oscillator on pools of different sizes.
 */
#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

#include "TestPieces.h"
#include "synthesis/BTOscillator.h"
#include "synthesis/BTRenderPool.h"
#include "synthesis/BTRenderProgress.h"

namespace {

// How often each task of a batch ran.
std::vector<int> runCounts(BTRenderPool& pool, uint32_t count)
{
    std::vector<int> runs(count);
    // Each task touches only the element of its own index, so no lock is needed; a task run twice
    // would leave a 2.
    pool.run(count, [&](uint32_t index) { ++runs[index]; });
    return runs;
}

} // namespace

TEST(RenderPool, RunsEveryTaskOnceBeforeItReturns)
{
    for (unsigned threads : {1u, 4u}) {
        BTRenderPool pool(threads);
        EXPECT_EQ(pool.threadCount(), threads);
        for (uint32_t count : {0u, 1u, 2u, 1000u})
            EXPECT_EQ(runCounts(pool, count), std::vector<int>(count, 1)) << threads << " threads, " << count;
    }
}

TEST(RenderPool, TakesBatchesFromSeveralThreadsAndFromItsOwnTasks)
{
    BTRenderPool pool(3);
    std::vector<std::vector<int>> results(4);
    std::vector<std::thread> callers;
    // The vector already has its full size, so its elements stay in place while the threads write
    // to them.
    for (auto& result : results)
        callers.emplace_back([&] { result = runCounts(pool, 500); });
    for (auto& caller : callers)
        caller.join();
    for (auto const& result : results)
        EXPECT_EQ(result, std::vector<int>(500, 1));

    std::vector<std::vector<int>> nested(8);
    // Eight tasks on three threads each wait for a batch of their own. If waiting threads did not
    // take on work, the pool could block itself for good.
    pool.run(8, [&](uint32_t index) { nested[index] = runCounts(pool, 100); });
    for (auto const& result : nested)
        EXPECT_EQ(result, std::vector<int>(100, 1)) << "a batch inside a task";
}

TEST(RenderProgress, CountsHundredthsAndHearsOfCancelling)
{
    int changes = 0;
    BTRenderProgress progress([&] { ++changes; });
    EXPECT_EQ(progress.fraction(), 0.0) << "nothing to do is not done yet";
    progress.setTotal(1000);
    for (int i = 0; i < 999; ++i)
        progress.advance(1);
    // Changes are reported per full hundredth, here 10 steps: 999 steps fill 99 of them, and the
    // last step fills the hundredth.
    EXPECT_EQ(changes, 99);
    EXPECT_DOUBLE_EQ(progress.fraction(), 0.999);
    progress.advance(1);
    EXPECT_EQ(changes, 100);
    EXPECT_EQ(progress.fraction(), 1.0);
    EXPECT_FALSE(progress.isCancelled());
    progress.cancel();
    EXPECT_TRUE(progress.isCancelled());
}

TEST(RenderProgress, ARenderReportsItsWholeWorkOrStopsWhenCancelled)
{
    TestPieces const waveForm {linePiece(50, -1.0, 1.0)};
    TestPieces const amplitude {linePiece(50, 1.0, 0.0)};
    // An empty row yields zeros, which as a pitch curve means no offset from 440 Hz.
    TestPieces const frequency;
    BTRow const waveFormRow(waveForm), amplitudeRow(amplitude), frequencyRow(frequency);
    uint32_t const n = 1000 * BTOscillator::chunkLength;
    auto oscillator = [&] { return BTOscillator(waveFormRow, amplitudeRow, frequencyRow, 440.0, 44100.0, n); };
    for (unsigned threads : {1u, 4u}) {
        BTRenderPool pool(threads);
        BTRenderProgress whole;
        EXPECT_TRUE(oscillator().render(pool, &whole));
        EXPECT_EQ(whole.fraction(), 1.0);

        // Cancelled at its first hundredth, a render stops within the chunks under way.
        BTRenderProgress* cancelled = nullptr;
        // The callback needs the object that is only being constructed here, so it goes through a
        // pointer set on the next line. It is first called during the render, when the pointer is
        // valid.
        BTRenderProgress cancelledEarly([&] { cancelled->cancel(); });
        cancelled = &cancelledEarly;
        EXPECT_FALSE(oscillator().render(pool, &cancelledEarly)) << threads << " threads";
        // Ten of the 1000 chunks make the first hundredth; the few still under way on other
        // threads stay well short of the twenty that 0.02 stands for.
        EXPECT_LT(cancelledEarly.fraction(), 0.02) << threads << " threads";
    }
}
