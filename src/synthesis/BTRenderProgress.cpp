/*
 * Counts work with relaxed atomics, which order no other memory, and reports when the whole
 * percent changes.
 */
#include "synthesis/BTRenderProgress.h"

#include <algorithm>

BTRenderProgress::BTRenderProgress(std::function<void()> changed)
    : _changed(std::move(changed))
{
}

uint64_t BTRenderProgress::percentOf(uint64_t done) const noexcept
{
    uint64_t const total = _total.load(std::memory_order_relaxed);
    return total == 0 ? 0 : std::min<uint64_t>(100, done * 100 / total);
}

void BTRenderProgress::advance(uint64_t amount) noexcept
{
    // fetch_add gives each caller its own starting count, so a crossing is reported once: at a
    // total of 200, going from 1 to 2 moves 0 to 1 percent.
    uint64_t const before = _done.fetch_add(amount, std::memory_order_relaxed);
    if (_changed && percentOf(before) != percentOf(before + amount))
        _changed();
}

double BTRenderProgress::fraction() const noexcept
{
    uint64_t const total = _total.load(std::memory_order_relaxed);
    if (total == 0)
        return 0.0;
    return std::min(1.0, double(_done.load(std::memory_order_relaxed)) / double(total));
}
