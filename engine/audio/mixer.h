#pragma once
// The voices that are playing and their sum. The main thread starts and stops
// voices; a device backend pulls mixed output on its own thread (mix), or the
// headless backend only moves the voices on (advance). Thread-safe.
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/sound_clip.h"

namespace ef {

using VoiceId = std::uint64_t;  // 0: none

class Mixer {
public:
    Mixer() { voices_.reserve(64); }

    // `group` 0: no group; voices of a group stop together.
    VoiceId play(std::shared_ptr<const SoundClip> clip, float volume, bool loop, int group = 0);
    void stop(VoiceId voice);
    void stopGroup(int group);
    void stopAllGroups();  // every voice that belongs to a group
    bool isPlaying(VoiceId voice) const;
    void setVolume(VoiceId voice, float volume);
    std::size_t voiceCount() const;

    // Global pause: voices hold their place and the output is silent. Voices
    // started while paused wait too; they still count as playing.
    void setPaused(bool paused);
    bool paused() const;

    // Writes `frames` frames of `channels` interleaved samples (the mono sum on
    // every channel, clamped to [-1, 1]) and moves the voices on.
    void mix(float* out, int frames, int channels);
    // Moves the voices on by `frames` without output.
    void advance(int frames);
    // Moves the voices on by wall-clock seconds (sub-sample remainders carry over).
    void advanceSeconds(double seconds);

private:
    struct Voice {
        VoiceId id = 0;
        std::shared_ptr<const SoundClip> clip;
        std::size_t position = 0;
        float volume = 1;
        bool loop = false;
        int group = 0;
    };
    // Moves a voice on by `frames`; false once a one-shot has ended.
    static bool step(Voice& v, std::size_t frames);
    void dropFinished();

    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    VoiceId nextId_ = 1;
    bool paused_ = false;
    double pendingFrames_ = 0;
};

}  // namespace ef
