#pragma once
// The parameters a sound is synthesised from (content/sounds/*.json, format
// in docs/content-formats.md): tones (oscillator or noise, pitch sweep,
// envelope, filters) placed in time, and note sequences that expand to tones.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace ef {

enum class Wave { Sine, Square, Triangle, Saw, Noise };

struct Envelope {
    float attack = 0.005f;  // seconds from 0 to full
    float decay = 0;        // seconds from full to `sustain`
    float sustain = 1;      // level held until the tone's duration ends
    float release = 0.05f;  // seconds from the level at the end of the duration to 0
};

struct Tone {
    Wave wave = Wave::Sine;
    float start = 0;     // seconds from the start of the sound
    float duration = 0;  // seconds held before the release
    float fromHz = 440;  // pitch at the start of the tone ...
    float toHz = 440;    // ... and at the end of its release
    bool exponentialSweep = true;
    float volume = 1;
    float duty = 0.5f;   // square: share of the period spent high
    float lowpassHz = 0; // one-pole filters; 0 = off
    float highpassHz = 0;
    Envelope envelope;
    float end() const { return start + duration + envelope.release; }
};

struct SoundDefinition {
    std::string source;
    float gain = 1;
    float length = 0;  // seconds; 0 = until the last tone ends
    bool loop = false; // a loop: tails past the length wrap to the start
    std::uint32_t seed = 1;
    std::vector<Tone> tones;
    // A hash of the definition's content (FNV-1a of its JSON), for caches of what it renders to.
    std::uint64_t fingerprint = 0;

    // Throws ContentError naming `source` and the place of the fault.
    static SoundDefinition fromJson(const nlohmann::json& file, std::string source);
    static SoundDefinition load(std::string_view contentPath);
};

// Frequency of a note name ("A4" = 440, "C#5", "Bb3"); false if it is not one.
bool noteFrequency(std::string_view note, float& hz);

}  // namespace ef
