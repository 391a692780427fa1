#pragma once
#include <cstdint>

namespace kel::ml {

// The 32-bit Mersenne Twister (MT19937): the same output sequence as the standard
// library's std::mt19937 for a given seed, so fixed-seed shuffles stay reproducible.
class MersenneTwister {
public:
    explicit MersenneTwister(uint32_t seed = 5489u) { reseed(seed); }

    void reseed(uint32_t seed)
    {
        state[0] = seed;
        for (uint32_t i = 1; i < kN; ++i)
            state[i] = 1812433253u * (state[i - 1] ^ (state[i - 1] >> 30)) + i;
        position = kN;
    }

    uint32_t operator()()
    {
        if (position >= kN)
            twist();
        uint32_t y = state[position++];
        y ^= y >> 11;
        y ^= (y << 7) & 0x9d2c5680u;
        y ^= (y << 15) & 0xefc60000u;
        y ^= y >> 18;
        return y;
    }

    // An index in 0 .. bound - 1 (bound >= 1) drawn by rejection, so every index is
    // equally likely.
    uint32_t below(uint32_t bound)
    {
        const uint32_t range = 0xffffffffu;
        uint32_t v = (*this)();
        while (v / bound >= range / bound && range % bound != bound - 1)
            v = (*this)();
        return v % bound;
    }

private:
    static constexpr uint32_t kN = 624;
    static constexpr uint32_t kM = 397;

    void twist()
    {
        for (uint32_t i = 0; i < kN; ++i) {
            const uint32_t y = (state[i] & 0x80000000u) | (state[(i + 1) % kN] & 0x7fffffffu);
            state[i] = state[(i + kM) % kN] ^ (y >> 1) ^ ((y & 1u) ? 0x9908b0dfu : 0u);
        }
        position = 0;
    }

    uint32_t state[kN];
    uint32_t position = kN;
};

} // namespace kel::ml
