#pragma once
// The seed of the random source at start.
#include <cstdint>
#include <optional>

#include "engine/core/entropy.h"
#include "engine/input/input_script.h"

namespace ef::app {

struct StartSeed {
    std::uint64_t value = 0;
    const char* origin = "";  // for the log: "--seed", "script", "default", "entropy"
};

// --seed if given; else a replayed script's own seed line, or a fixed default
// for a script without one, so replays draw the same on every run; else a
// fresh draw from `entropy`, so installations differ.
StartSeed chooseStartSeed(std::optional<std::uint64_t> flag, const InputScript* replay, const EntropySource& entropy);

}  // namespace ef::app
