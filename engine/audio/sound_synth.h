#pragma once
// Renders a SoundDefinition to samples. Deterministic: the same definition
// gives the same samples (noise comes from the definition's seed). Samples are
// clamped to [-1, 1].
#include <cstdint>

#include "engine/audio/sound_clip.h"
#include "engine/audio/sound_definition.h"

namespace ef {

// Bumped whenever a definition renders to other samples than before (cached
// sounds carry it in their fingerprint).
inline constexpr std::uint64_t kSynthVersion = 1;

SoundClip synthesize(const SoundDefinition& definition);
// A clip of the same length that is all silence, for output that nobody hears.
SoundClip silentClip(const SoundDefinition& definition);

}  // namespace ef
