#pragma once
// Renders a SoundDefinition to samples. Deterministic: the same definition
// gives the same samples (noise comes from the definition's seed). Samples are
// clamped to [-1, 1].
#include "engine/audio/sound_clip.h"
#include "engine/audio/sound_definition.h"

namespace ef {

SoundClip synthesize(const SoundDefinition& definition);

}  // namespace ef
