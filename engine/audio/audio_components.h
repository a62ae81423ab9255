#pragma once
// Registers the audio component class (AudioSource) with the class registry.
namespace ef {

void registerAudioComponents();

}  // namespace ef
