/*
 * Fills the high and low halves of one 64-bit seed with two device draws, then XORs in the scaled
 * clock ticks.
 */
#include "engine/core/entropy.h"

#include <chrono>
#include <random>

namespace ef {

std::uint64_t systemEntropy() {
    std::random_device device;
    const std::uint64_t drawn = (static_cast<std::uint64_t>(device()) << 32) ^ device();
    const auto ticks = static_cast<std::uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
    return drawn ^ (ticks * 0x9E3779B97F4A7C15ull);
}

}  // namespace ef
