#pragma once
// Where the mixer's output goes: a sound device (engine/sdl) or nowhere
// (NullAudioBackend, headless). The AudioSystem reports every play and stop
// request to its backend.
#include <string>

namespace ef {

class Mixer;

struct AudioEvent {
    enum class Kind { Play, Stop, StopAll };
    Kind kind = Kind::Play;
    std::string group;  // sound group; empty for an audio source
    std::string clip;   // sound played or stopped; empty for a group stop and StopAll
    float volume = 0;   // plays
    double time = 0;    // game time of the request
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Starts taking output from `mixer`, which outlives the backend's use of it.
    virtual void start(Mixer& mixer) = 0;
    // Once per frame with the unscaled frame time.
    virtual void update(double realSeconds) = 0;
    virtual void record(const AudioEvent& event) {}
    // False where nobody can hear the output: sounds are then never rendered.
    virtual bool audible() const { return true; }
};

}  // namespace ef
