#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The values of the C library's rand() as glibc yields them when nobody seeds it: the additive feedback generator
// over 31 words, started from seed 1. The program owns the sequence, so no library's calls to rand() shift it and
// the first random block of every run gets the same nodes. A value: a copy goes on from the same place.
class BTRandomSequence {
public:
    static constexpr int32_t max = 2147483647;

    BTRandomSequence();

    // The next value, from 0 to max.
    int32_t next();

    // The one sequence that random blocks share, in the order in which they roll. Main thread only.
    static BTRandomSequence& shared();

private:
    static constexpr std::size_t degree = 31;
    static constexpr std::size_t separation = 3;

    std::array<uint32_t, degree> _state {};
    std::size_t _front = separation;
    std::size_t _rear = 0;
};
