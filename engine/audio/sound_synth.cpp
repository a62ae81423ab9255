/*
 * Renders a sound definition by adding its tones into one float buffer. silentClip sizes and
 * zeroes the buffer, renderTone mixes each tone in, and synthesize applies gain and clamping only
 * at the end, so the sum may pass 1 on the way. Every tone has its own phase, noise and filter
 * state, so none of that carries over to the next.
 */
#include "engine/audio/sound_synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace ef {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// xorshift32: white noise in [-1, 1].
struct Noise {
    // Must not be zero: shifts and xors of zero stay zero, and next() would return -1 for good.
    std::uint32_t state;
    float next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

// Phase is counted in cycles, from 0 up to 1. The triangle gives -1 at phase 0, 1 at 0.5 and 0 at
// 0.75.
float oscillator(Wave wave, double phase, float duty, Noise& noise) {
    switch (wave) {
        case Wave::Sine: return static_cast<float>(std::sin(kTwoPi * phase));
        case Wave::Square: return phase < duty ? 1.0f : -1.0f;
        case Wave::Triangle: return static_cast<float>(phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase);
        case Wave::Saw: return static_cast<float>(2 * phase - 1);
        case Wave::Noise: return noise.next();
    }
    return 0;
}

// The strict comparisons skip an attack or decay of zero length, which also avoids dividing by it.
// Release fades from the level reached at duration, not from sustain: with attack 0.2 and duration
// 0.1 the tone ends at 0.5, and halfway through the release it is at 0.25.
float envelopeAt(const Envelope& e, float duration, float t) {
    auto held = [&](float u) {
        if (u < e.attack) return u / e.attack;
        u -= e.attack;
        if (u < e.decay) return 1.0f + (e.sustain - 1.0f) * (u / e.decay);
        return e.sustain;
    };
    if (t < duration) return held(t);
    if (e.release <= 0) return 0.0f;
    return held(duration) * std::max(0.0f, 1.0f - (t - duration) / e.release);
}

// Coefficient of a one-pole low-pass at `hz`.
float onePole(float hz) { return 1.0f - std::exp(static_cast<float>(-kTwoPi) * hz / SoundClip::kSampleRate); }

void renderTone(const Tone& tone, std::uint32_t seed, bool wrap, std::vector<float>& out) {
    const float rate = SoundClip::kSampleRate;
    const auto first = static_cast<long long>(std::lround(tone.start * rate));
    const auto count = static_cast<long long>(std::ceil((tone.duration + tone.envelope.release) * rate));
    const float span = std::max(tone.duration + tone.envelope.release, 1e-6f);
    const auto size = static_cast<long long>(out.size());
    Noise noise{seed ? seed : 1};
    // A coefficient of 1 makes low follow x directly, which turns the low-pass off.
    const float lowpass = tone.lowpassHz > 0 ? onePole(tone.lowpassHz) : 1.0f;
    const float highpass = tone.highpassHz > 0 ? onePole(tone.highpassHz) : 0.0f;
    float low = 0, drift = 0;  // filter states
    double phase = 0;
    for (long long i = 0; i < count; ++i) {
        long long at = first + i;
        // A loop folds the tail of a tone back onto its start, so in a clip of 1000 samples
        // position 1010 lands on 10. Without wrapping the tail is cut off.
        if (at >= size && !wrap) break;
        float t = static_cast<float>(i) / rate;
        float u = t / span;
        // From 200 to 800 Hz the exponential sweep is at 400 halfway through, the linear one at
        // 500. The sweep spans the release too.
        float hz = tone.exponentialSweep ? tone.fromHz * std::pow(tone.toHz / tone.fromHz, u)
                                         : tone.fromHz + (tone.toHz - tone.fromHz) * u;
        float x = oscillator(tone.wave, phase, tone.duty, noise);
        // Phase is accumulated from step to step instead of computed from t, so a changing pitch
        // causes no jumps in the wave.
        phase += hz / rate;
        phase -= std::floor(phase);
        low += lowpass * (x - low);
        // drift is a slow average of the low-passed signal; subtracting it below leaves the high
        // frequencies.
        drift += highpass * (low - drift);
        float y = tone.highpassHz > 0 ? low - drift : low;
        out[static_cast<std::size_t>(at % size)] += y * tone.volume * envelopeAt(tone.envelope, tone.duration, t);
    }
}

}  // namespace

SoundClip silentClip(const SoundDefinition& def) {
    float length = def.length;
    // A positive length is kept even when tones run past it; otherwise the clip lasts until the
    // latest tone end.
    if (length <= 0)
        for (const Tone& t : def.tones) length = std::max(length, t.end());
    SoundClip clip;
    clip.name = def.source;
    clip.loopable = def.loop;
    // Nearest sample: a loop's length must not gain a sample from float rounding.
    auto count = static_cast<std::size_t>(std::max(1L, std::lround(static_cast<double>(length) * SoundClip::kSampleRate)));
    // count is at least 1 even without tones, which renderTone relies on when it takes a position
    // modulo the size.
    clip.samples.assign(count, 0.0f);
    return clip;
}

SoundClip synthesize(const SoundDefinition& def) {
    SoundClip clip = silentClip(def);
    for (std::size_t i = 0; i < def.tones.size(); ++i)
        renderTone(def.tones[i], def.seed * 2654435761u + static_cast<std::uint32_t>(i), def.loop, clip.samples);
    for (float& s : clip.samples) s = std::clamp(s * def.gain, -1.0f, 1.0f);
    return clip;
}

}  // namespace ef
