#include "synthesis/BTRandomSequence.h"

// The state is filled from the seed by the minimal standard generator (16807 × word mod 2^31 − 1, computed without
// overflow), and the first 310 values are thrown away, as glibc does.
BTRandomSequence::BTRandomSequence()
{
    int32_t word = 1;
    _state[0] = static_cast<uint32_t>(word);
    for (std::size_t i = 1; i < degree; ++i) {
        int32_t const hi = word / 127773;
        int32_t const lo = word % 127773;
        word = 16807 * lo - 2836 * hi;
        if (word < 0)
            word += max;
        _state[i] = static_cast<uint32_t>(word);
    }
    for (std::size_t i = 0; i < 10 * degree; ++i)
        next();
}

// Each value is the sum of the words 31 and 28 places back, modulo 2^32, without its lowest bit.
int32_t BTRandomSequence::next()
{
    _state[_front] += _state[_rear];
    auto const value = static_cast<int32_t>(_state[_front] >> 1);
    _front = (_front + 1) % degree;
    _rear = (_rear + 1) % degree;
    return value;
}

BTRandomSequence& BTRandomSequence::shared()
{
    static BTRandomSequence sequence;
    return sequence;
}
