/*
 * Generates pseudo-random numbers from four 64-bit state words that setSeed() fills. value() and
 * both range() overloads draw from next(), so they advance one shared sequence and the order of
 * calls decides the results.
 */
#include "engine/core/random.h"

namespace ef {
namespace {
std::uint64_t splitmix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::setSeed(std::uint64_t seed) {
    for (auto& s : state_) s = splitmix(seed);
}

// xoshiro256**: the same sequence on every platform for a seed.
std::uint64_t Random::next() {
    const std::uint64_t result = rotl(state_[1] * 5, 7) * 9;
    const std::uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = rotl(state_[3], 45);
    return result;
}

// The top 24 bits fit a float exactly, so the largest result is 16777215/16777216, below 1.
float Random::value() { return static_cast<float>(next() >> 40) / static_cast<float>(1ull << 24); }

float Random::range(float min, float max) { return min + (max - min) * value(); }

int Random::range(int min, int maxExclusive) {
    // An empty range returns min without advancing the sequence.
    if (maxExclusive <= min) return min;
    // Widened to 64 bits since the difference can overflow int. From -2 to 3 the span is 5, so
    // results run from -2 to 2.
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    return static_cast<int>(min + static_cast<std::int64_t>(next() % span));
}

}  // namespace ef
