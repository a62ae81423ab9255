#pragma once
// Uniform random source, seedable for reproducible runs (--seed).
#include <cstdint>

namespace ef {

class Random {
public:
    static constexpr std::uint64_t kDefaultSeed = 0x9E3779B97F4A7C15ull;
    explicit Random(std::uint64_t seed = kDefaultSeed) { setSeed(seed); }
    void setSeed(std::uint64_t seed);
    std::uint64_t next();               // 64 random bits
    float value();                      // [0, 1)
    float range(float min, float max);  // [min, max)
    int range(int min, int maxExclusive);

private:
    std::uint64_t state_[4]{};
};

}  // namespace ef
