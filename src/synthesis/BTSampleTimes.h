#pragma once

#include <cstdint>

// The sample times a generator is asked for at once: consecutive times (offset, offset + 1, …), or listed ones
// (list[i] + offset). Sums wrap around modulo 2^32, so a negative offset is written as its unsigned complement.
class BTSampleTimes {
public:
    static BTSampleTimes from(uint32_t start) { return BTSampleTimes(nullptr, start); }
    static BTSampleTimes listed(uint32_t const* list) { return BTSampleTimes(list, 0); }

    bool isConsecutive() const { return _list == nullptr; }
    uint32_t operator[](uint32_t i) const { return (_list ? _list[i] : i) + _offset; }
    // The times from the i-th on.
    BTSampleTimes droppingFirst(uint32_t i) const
    {
        return _list ? BTSampleTimes(_list + i, _offset) : from(_offset + i);
    }
    // The same times, each earlier by the given amount.
    BTSampleTimes earlierBy(uint32_t amount) const { return BTSampleTimes(_list, _offset - amount); }

    // Calls body(i, time) for the first count times, in a loop of its own for each kind, so that it stays tight.
    template <typename Body> void forEach(uint32_t count, Body&& body) const
    {
        if (_list) {
            for (uint32_t i = 0; i < count; ++i)
                body(i, _list[i] + _offset);
        } else {
            for (uint32_t i = 0; i < count; ++i)
                body(i, _offset + i);
        }
    }

private:
    BTSampleTimes(uint32_t const* list, uint32_t offset)
        : _list(list)
        , _offset(offset)
    {
    }

    uint32_t const* _list;
    uint32_t _offset;
};
