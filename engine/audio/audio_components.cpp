/*
 * Ensures AudioSource is in the global registry; no other class is handled here.
 */
#include "engine/audio/audio_components.h"

#include "engine/audio/audio_source.h"

namespace ef {

void registerAudioComponents() { ClassRegistry::global().ensure<AudioSource>(); }

}  // namespace ef
