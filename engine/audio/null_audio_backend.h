#pragma once
// Headless audio: no output; voices move on with the frame time, and every
// play and stop request is recorded so tests can count them.
#include <string_view>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace ef {

class NullAudioBackend : public AudioBackend {
public:
    void start(Mixer& mixer) override { mixer_ = &mixer; }
    void update(double realSeconds) override;
    void record(const AudioEvent& event) override { events_.push_back(event); }
    bool audible() const override { return false; }

    const std::vector<AudioEvent>& events() const { return events_; }
    // Plays of a group or of a clip, by name.
    int plays(std::string_view name) const;
    // Stops of a group or of a clip, by name; StopAll requests with an empty name.
    int stops(std::string_view name) const;
    void clear() { events_.clear(); }

private:
    int count(AudioEvent::Kind kind, std::string_view name) const;
    Mixer* mixer_ = nullptr;
    std::vector<AudioEvent> events_;
};

}  // namespace ef
