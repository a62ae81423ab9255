/*
 * Falls through the possible sources of a seed in order and calls the entropy source only when
 * there is neither a flag nor a replay.
 */
#include "app/emberfrost/start_seed.h"

#include "engine/core/random.h"

namespace ef::app {

StartSeed chooseStartSeed(std::optional<std::uint64_t> flag, const InputScript* replay, const EntropySource& entropy) {
    if (flag) return {*flag, "--seed"};
    if (replay) return replay->seed ? StartSeed{*replay->seed, "script"} : StartSeed{Random::kDefaultSeed, "default"};
    return {entropy(), "entropy"};
}

}  // namespace ef::app
