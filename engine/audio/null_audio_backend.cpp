/*
 * Stands in for a device by moving the mixer on with real time and counting the recorded requests
 * by kind and name.
 */
#include "engine/audio/null_audio_backend.h"

#include <algorithm>

#include "engine/audio/mixer.h"

namespace ef {

void NullAudioBackend::update(double realSeconds) {
    if (mixer_) mixer_->advanceSeconds(realSeconds);
}

int NullAudioBackend::count(AudioEvent::Kind kind, std::string_view name) const {
    return static_cast<int>(std::count_if(events_.begin(), events_.end(), [&](const AudioEvent& e) {
        // A group's play carries both its group and its clip, so it is found under either name,
        // once.
        return e.kind == kind && (e.group == name || e.clip == name);
    }));
}

int NullAudioBackend::plays(std::string_view name) const { return count(AudioEvent::Kind::Play, name); }

int NullAudioBackend::stops(std::string_view name) const {
    return name.empty() ? count(AudioEvent::Kind::StopAll, name) : count(AudioEvent::Kind::Stop, name);
}

}  // namespace ef
