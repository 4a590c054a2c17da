#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

// How far a render has come, and whether whoever waits for it still wants it. The rendering threads report and
// ask; any thread reads and cancels. Reporting never blocks, allocates or takes a lock.
class BTRenderProgress {
public:
    // changed is called on the rendering threads whenever another hundredth is done; it must not block.
    explicit BTRenderProgress(std::function<void()> changed = {});
    BTRenderProgress(BTRenderProgress const&) = delete;
    BTRenderProgress& operator=(BTRenderProgress const&) = delete;

    // The renderer says how much work there is, in units of its own, before it reports any.
    void setTotal(uint64_t total) noexcept { _total.store(total, std::memory_order_relaxed); }
    // Counts so much more work done.
    void advance(uint64_t amount) noexcept;
    // 0 to 1.
    double fraction() const noexcept;

    void cancel() noexcept { _cancelled.store(true, std::memory_order_relaxed); }
    bool isCancelled() const noexcept { return _cancelled.load(std::memory_order_relaxed); }

private:
    uint64_t percentOf(uint64_t done) const noexcept;

    std::atomic<uint64_t> _total = 0;
    std::function<void()> const _changed;
    std::atomic<uint64_t> _done = 0;
    std::atomic<bool> _cancelled = false;
};
