#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// Threads that share the chunks of long renders: whoever runs a batch of tasks works on it too, and the pool's
// threads join in. Any thread may run batches, several at once, and a task may run a batch of its own: since its
// caller works on every batch, none waits for threads that are busy elsewhere. Never on the audio thread: taking
// and ending a batch takes a lock.
class BTRenderPool {
public:
    using Task = std::function<void(uint32_t index)>;

    // threadCount counts the caller: 1 is the caller alone.
    explicit BTRenderPool(unsigned threadCount);
    ~BTRenderPool();
    BTRenderPool(BTRenderPool const&) = delete;
    BTRenderPool& operator=(BTRenderPool const&) = delete;

    // One thread per core, for everything that renders.
    static BTRenderPool& shared();

    unsigned threadCount() const { return static_cast<unsigned>(_threads.size()) + 1; }

    // Runs task(0) … task(count − 1), each once, and returns when all have run. A task must not throw.
    void run(uint32_t count, Task const& task);

private:
    struct Batch;
    void work();
    // Runs the batch's tasks until none is left to start.
    static void runTasks(Batch& batch) noexcept;
    void leave(Batch& batch);

    std::mutex _mutex;
    std::condition_variable _batchAdded;
    std::condition_variable _batchLeft;
    std::deque<Batch*> _batches; // those with tasks left to start, oldest first
    bool _stopping = false;
    std::vector<std::thread> _threads;
};
