#pragma once
// Seedable uniform random numbers, the same sequence on every host for the same seed.
#include <cstdint>

namespace zt {

class Random {
public:
    explicit Random(uint64_t seed = 1) { reseed(seed); }
    void reseed(uint64_t seed) {
        state_ = seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull;
        next();
    }
    // Uniform integer in [min, maxExclusive); min when the range is empty.
    int range(int min, int maxExclusive) {
        if (maxExclusive <= min) return min;
        uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
        return static_cast<int>(min + static_cast<int64_t>(next() % span));
    }
    // Uniform float in [min, max].
    float range(float min, float max) { return min + (max - min) * static_cast<float>(unit()); }
    double unit() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }

private:
    // splitmix64: small, fast and portable.
    uint64_t next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    uint64_t state_ = 0;
};

}  // namespace zt
