/*
 * Keeps a list of voices, each a position in a shared clip, and moves them on either by mixing
 * samples into a buffer or by counting frames alone. Both routes go through step, so a voice ends
 * or wraps at the same point with or without a device. The methods that touch the list take the
 * mutex, whereas step and dropFinished expect the caller to hold it.
 */
#include "engine/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace ef {

VoiceId Mixer::play(std::shared_ptr<const SoundClip> clip, float volume, bool loop, int group) {
    // An empty clip must not become a voice: step divides by the sample count when a loop wraps.
    if (!clip || clip->samples.empty()) return 0;
    std::lock_guard lock(mutex_);
    VoiceId id = nextId_++;
    voices_.push_back({id, std::move(clip), 0, std::clamp(volume, 0.0f, 1.0f), loop, group});
    return id;
}

void Mixer::stop(VoiceId voice) {
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
}

void Mixer::stopGroup(int group) {
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [group](const Voice& v) { return v.group == group; });
}

void Mixer::stopAllGroups() {
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [](const Voice& v) { return v.group != 0; });
}

bool Mixer::isPlaying(VoiceId voice) const {
    std::lock_guard lock(mutex_);
    return voice != 0 && std::any_of(voices_.begin(), voices_.end(), [voice](const Voice& v) { return v.id == voice; });
}

void Mixer::setVolume(VoiceId voice, float volume) {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_)
        if (v.id == voice) v.volume = std::clamp(volume, 0.0f, 1.0f);
}

std::size_t Mixer::voiceCount() const {
    std::lock_guard lock(mutex_);
    return voices_.size();
}

void Mixer::setPaused(bool paused) {
    std::lock_guard lock(mutex_);
    paused_ = paused;
}

bool Mixer::paused() const {
    std::lock_guard lock(mutex_);
    return paused_;
}

bool Mixer::step(Voice& v, std::size_t frames) {
    const std::size_t size = v.clip->samples.size();
    v.position += frames;
    if (v.position < size) return true;
    if (!v.loop) return false;
    // The remainder keeps a loop in phase even when one call spans several rounds: size 100,
    // position 90 and 230 frames give 320, so 20.
    v.position %= size;
    return true;
}

void Mixer::dropFinished() {
    std::erase_if(voices_, [](const Voice& v) { return !v.clip; });
}

void Mixer::mix(float* out, int frames, int channels) {
    std::lock_guard lock(mutex_);
    std::fill(out, out + static_cast<std::size_t>(frames) * channels, 0.0f);
    if (paused_) return;
    bool finished = false;
    for (Voice& v : voices_) {
        const std::vector<float>& s = v.clip->samples;
        // A local copy, because step below does the real move; advancing v.position here as well
        // would count the frames twice.
        std::size_t pos = v.position;
        for (int f = 0; f < frames; ++f) {
            if (pos >= s.size()) {
                if (!v.loop) break;
                pos = 0;
            }
            float x = s[pos++] * v.volume;
            for (int ch = 0; ch < channels; ++ch) out[f * channels + ch] += x;
        }
        if (!step(v, static_cast<std::size_t>(frames))) {
            v.clip.reset();
            finished = true;
        }
    }
    // Clamped after all voices are summed, so opposite signs can still cancel: 0.8 + 0.6 - 0.5
    // gives 0.9, where clamping after each voice would give 0.5.
    for (int i = 0; i < frames * channels; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
    if (finished) dropFinished();
}

void Mixer::advance(int frames) {
    std::lock_guard lock(mutex_);
    if (paused_ || frames <= 0) return;
    bool finished = false;
    for (Voice& v : voices_)
        if (!step(v, static_cast<std::size_t>(frames))) {
            v.clip.reset();
            finished = true;
        }
    if (finished) dropFinished();
}

void Mixer::advanceSeconds(double seconds) {
    // Voices move by whole frames, so the fraction waits for the next call: 0.0001 s is 4.41
    // frames, of which 4 move and 0.41 stays. While paused, advance drops the whole frames, so
    // resuming does not jump ahead.
    pendingFrames_ += seconds * SoundClip::kSampleRate;
    double whole = std::floor(pendingFrames_);
    pendingFrames_ -= whole;
    advance(static_cast<int>(whole));
}

}  // namespace ef
