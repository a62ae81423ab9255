#pragma once
// Seeds that differ from one start to the next.
#include <cstdint>
#include <functional>

namespace ef {

// Where fresh seeds come from; tests put a source of their own in its place.
using EntropySource = std::function<std::uint64_t()>;

// The system's entropy source, mixed with the clock (some platforms' source is
// a fixed sequence).
std::uint64_t systemEntropy();

}  // namespace ef
