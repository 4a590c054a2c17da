/*
 * Shares the tasks of a batch out through an atomic counter: run() keeps the batch on its own
 * stack, queues it for the pool's threads, works on it too and waits until no thread is inside it.
 * The mutex guards the queue and the worker count of a queued batch, while tasks run without it,
 * so a task can call run() again.
 */
#include "synthesis/BTRenderPool.h"

#include <algorithm>
#include <atomic>

struct BTRenderPool::Batch {
    Task const& task;
    uint32_t count;
    std::atomic<uint32_t> next = 0;
    unsigned workers = 0; // threads inside runTasks, under the pool's lock
};

BTRenderPool::BTRenderPool(unsigned threadCount)
{
    for (unsigned i = 1; i < threadCount; ++i)
        _threads.emplace_back([this] { work(); });
}

BTRenderPool::~BTRenderPool()
{
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _batchAdded.notify_all();
    for (auto& thread : _threads)
        thread.join();
}

BTRenderPool& BTRenderPool::shared()
{
    static BTRenderPool pool(std::max(1u, std::thread::hardware_concurrency()));
    return pool;
}

void BTRenderPool::runTasks(Batch& batch) noexcept
{
    for (uint32_t index = batch.next++; index < batch.count; index = batch.next++)
        batch.task(index);
}

// A batch leaves the queue once every task has been started; it ends when the last thread inside it is done.
void BTRenderPool::leave(Batch& batch)
{
    std::lock_guard lock(_mutex);
    // Each thread that leaves does this; after the first, the batch is already gone and the erase
    // finds nothing.
    std::erase(_batches, &batch);
    if (--batch.workers == 0)
        _batchLeft.notify_all();
}

void BTRenderPool::work()
{
    std::unique_lock lock(_mutex);
    while (true) {
        _batchAdded.wait(lock, [this] { return _stopping || !_batches.empty(); });
        if (_stopping)
            return;
        Batch& batch = *_batches.front();
        // Counted before the lock is released: the batch lives on its caller's stack, and run()
        // returns once the count is zero.
        ++batch.workers;
        lock.unlock();
        runTasks(batch);
        leave(batch);
        lock.lock();
    }
}

void BTRenderPool::run(uint32_t count, Task const& task)
{
    Batch batch {task, count};
    batch.workers = 1;
    if (!_threads.empty() && count > 1) {
        {
            std::lock_guard lock(_mutex);
            _batches.push_back(&batch);
        }
        _batchAdded.notify_all();
    }
    runTasks(batch);
    leave(batch);
    std::unique_lock lock(_mutex);
    _batchLeft.wait(lock, [&] { return batch.workers == 0; });
}
