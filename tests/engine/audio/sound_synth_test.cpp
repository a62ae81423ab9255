/*
 * Checks how sound definitions are read from JSON and turned into samples. Text or a shipped file
 * becomes a SoundDefinition, whose sequences are already expanded into single tones, and
 * synthesize renders that into a clip. The synthesis tests measure the samples by peak, sign
 * changes or summed level instead of comparing them with stored audio. The definition tests check
 * tones, note names and error texts without rendering anything.
 */
#include <cmath>
#include <filesystem>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/audio/sound_synth.h"
#include "engine/core/content_paths.h"

namespace ef {
namespace {

using nlohmann::json;

SoundDefinition define(const char* text) { return SoundDefinition::fromJson(json::parse(text), "test.json"); }

// Returns the largest absolute sample, and 0 for an empty clip, which then fails the test for
// audibility.
float peak(const SoundClip& c) {
    float p = 0;
    for (float s : c.samples) p = std::max(p, std::abs(s));
    return p;
}

TEST(ShippedSounds, AreAudibleBoundedAndDeterministic) {
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(EF_CONTENT_DIR) / "sounds")) {
        // This file lies among the sounds but is not a sound definition, so loading it as one
        // would fail.
        if (entry.path().filename() == "groups.json") continue;
        SCOPED_TRACE(entry.path().string());
        SoundDefinition def = SoundDefinition::load(entry.path().string());
        SoundClip a = synthesize(def);
        SoundClip b = synthesize(def);
        // Two renderings of one definition must match sample for sample, noise included.
        EXPECT_EQ(a.samples, b.samples);
        EXPECT_GT(peak(a), 0.1f);
        EXPECT_LE(peak(a), 1.0f);
        EXPECT_GT(a.seconds(), 0.01);
        EXPECT_LT(a.seconds(), 12.0);
        ++files;
    }
    EXPECT_GE(files, 10);
}

TEST(ShippedSounds, MusicIsASeamlessLoopOfSixteenBeats) {
    ContentPaths::setRoot(EF_CONTENT_DIR);
    SoundClip music = synthesize(SoundDefinition::load("sounds/music.json"));
    ContentPaths::setRoot({});
    EXPECT_TRUE(music.loopable);
    // Sixteen beats of 0.6 s are 9.6 s; adding 0.5 before the cast rounds to the nearest sample
    // instead of down.
    EXPECT_EQ(music.samples.size(), static_cast<std::size_t>(16 * 0.6 * SoundClip::kSampleRate + 0.5));
    // The end runs into the start without a jump.
    EXPECT_LT(std::abs(music.samples.back() - music.samples.front()), 0.2f);
}

TEST(SoundSynth, SineToneHasItsPitchAndSweepsRise) {
    SoundClip tone = synthesize(define(R"({"format": "ef-sound", "version": 1, "length": 1,
        "tones": [{"wave": "sine", "freq": "A4", "duration": 1, "envelope": {"attack": 0, "release": 0}}]})"));
    int crossings = 0;
    // Adds 1 wherever the sign changes between neighbours, with zero counted as positive. A 440 Hz
    // sine changes sign twice per cycle, so one second gives 880, and the margin of 2 allows for
    // the ends.
    for (std::size_t i = 1; i < tone.samples.size(); ++i) crossings += (tone.samples[i - 1] < 0) != (tone.samples[i] < 0);
    EXPECT_NEAR(crossings, 880, 2);

    SoundClip sweep = synthesize(define(R"({"format": "ef-sound", "version": 1, "length": 1,
        "tones": [{"wave": "square", "pitch": {"from": 100, "to": 800}, "duration": 1, "envelope": {"attack": 0, "release": 0}}]})"));
    // Counts sign changes from one sample index up to, but not including, another, as a measure of
    // the pitch in that part.
    auto flips = [&](std::size_t from, std::size_t to) {
        int n = 0;
        for (std::size_t i = from + 1; i < to; ++i) n += (sweep.samples[i - 1] < 0) != (sweep.samples[i] < 0);
        return n;
    };
    std::size_t half = sweep.samples.size() / 2;
    // A straight rise from 100 to 800 Hz averages 275 Hz in the first half and 625 Hz in the
    // second, a ratio of about 2.3. A rise by equal ratios gives about 2.8, so both pass.
    EXPECT_GT(flips(half, sweep.samples.size()), 2 * flips(0, half));
}

TEST(SoundSynth, LoopTailsWrapToTheStart) {
    // The text doubles as a format string whose one %s takes the loop flag, so the two definitions
    // differ in nothing else. Any other percent sign in it would have to be doubled.
    const char* text = R"({"format": "ef-sound", "version": 1, "length": 0.1, "loop": %s,
        "tones": [{"wave": "saw", "freq": 300, "start": 0.08, "duration": 0.05, "envelope": {"attack": 0, "release": 0}}]})";
    char looped[512], plain[512];
    std::snprintf(looped, sizeof looped, text, "true");
    std::snprintf(plain, sizeof plain, text, "false");
    SoundClip a = synthesize(define(looped));
    SoundClip b = synthesize(define(plain));
    // Sums the absolute level of the first 1000 samples. The tone starts at 0.08 s, so in the
    // plain clip this stretch is silent and the sum is exactly 0.
    auto energy = [](const SoundClip& c) {
        float e = 0;
        for (std::size_t i = 0; i < 1000; ++i) e += std::abs(c.samples[i]);
        return e;
    };
    EXPECT_GT(energy(a), 100.0f);  // 0.10 to 0.13 s wrapped onto 0 to 0.03 s
    EXPECT_EQ(energy(b), 0.0f);
}

TEST(SoundSynth, LoudMixesAreClampedAndNoiseFollowsTheSeed) {
    // Two equal square waves at gain 4 add up to far more than 1, so the peak must be the limit
    // itself, exactly 1.
    SoundClip loud = synthesize(define(R"({"format": "ef-sound", "version": 1, "gain": 4,
        "tones": [{"wave": "square", "freq": 200, "duration": 0.1}, {"wave": "square", "freq": 200, "duration": 0.1}]})"));
    EXPECT_EQ(peak(loud), 1.0f);
    auto noise = [](int seed) {
        std::string text = R"({"format": "ef-sound", "version": 1, "seed": )" + std::to_string(seed) +
                           R"(, "tones": [{"wave": "noise", "duration": 0.05}]})";
        return synthesize(SoundDefinition::fromJson(json::parse(text), "n.json")).samples;
    };
    EXPECT_EQ(noise(3), noise(3));
    // A different seed must change the samples; otherwise the equality above would also hold for
    // noise that ignores it.
    EXPECT_NE(noise(3), noise(4));
}

TEST(SoundDefinition, SequencesExpandToTonesOnTheBeat) {
    // At tempo 120 a beat is 0.5 s, so a step of half a beat is 0.25 s. C4 takes 2 steps from 0 s,
    // the rest one from 0.5 s, the chord one from 0.75 s and x one from 1.0 s, which ends at 1.25
    // s. The bar line takes no time and gives no tone, and the chord gives two, hence four tones.
    SoundDefinition def = define(R"({"format": "ef-sound", "version": 1, "sequence": {"tempo": 120, "tracks": [
        {"wave": "triangle", "step": 0.5, "gate": 1, "notes": "C4:2 r | E4+G4 x", "freq": 100}]}})");
    ASSERT_EQ(def.tones.size(), 4u);
    EXPECT_FLOAT_EQ(def.tones[0].start, 0);
    EXPECT_FLOAT_EQ(def.tones[0].duration, 0.5f);  // 2 steps of half a beat at 120 per minute
    EXPECT_NEAR(def.tones[0].fromHz, 261.63f, 0.01f);
    EXPECT_FLOAT_EQ(def.tones[1].start, 0.75f);  // after the rest
    EXPECT_FLOAT_EQ(def.tones[2].start, 0.75f);  // a chord starts together
    EXPECT_NEAR(def.tones[2].fromHz, 392.0f, 0.01f);
    EXPECT_FLOAT_EQ(def.tones[3].fromHz, 100);  // "x": the track's own pitch
    EXPECT_FLOAT_EQ(def.length, 1.25f);          // 2.5 beats
}

TEST(SoundDefinition, NoteNames) {
    // The rejected names fail in different ways: H is not a note letter, C and A# lack an octave,
    // C9 lies too high, and c4 is in lower case.
    struct Case {
        const char* name;
        float hz;  // 0: not a note
    } cases[] = {{"A4", 440}, {"C4", 261.626f}, {"C#5", 554.365f}, {"Bb3", 233.082f}, {"A0", 27.5f},
                 {"H4", 0},   {"C", 0},         {"C9", 0},         {"c4", 0},          {"A#", 0}};
    for (const Case& c : cases) {
        float hz = 0;
        // The return value alone tells a note from anything else, so the frequency is compared
        // only when the name was accepted.
        EXPECT_EQ(noteFrequency(c.name, hz), c.hz > 0) << c.name;
        if (c.hz > 0) {
            EXPECT_NEAR(hz, c.hz, 0.01f) << c.name;
        }
    }
}

TEST(SoundDefinition, ErrorsNameTheFileAndThePlace) {
    // Each text breaks one rule. The message is only a part of the expected error, so it pins the
    // place and the reason but not the whole wording.
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {R"({"format": "ef-sound", "version": 1, "tones": [{"wave": "buzz", "duration": 1}]})", "test.json: tones[0].wave: unknown wave"},
        {R"({"format": "ef-sound", "version": 1, "tones": [{"wave": "sine", "freq": "Q4"}]})", "tones[0].freq: expected Hz or a note"},
        {R"({"format": "ef-sound", "version": 1, "tones": [{"wave": "square", "duty": 1}]})", "tones[0].duty"},
        {R"({"format": "ef-sound", "version": 1, "loop": true, "tones": [{"wave": "sine"}]})", "a loop needs a length"},
        {R"({"format": "ef-sound", "version": 1})", "needs \"tones\" or a \"sequence\""},
        {R"({"format": "ef-animation", "version": 1})", "format: expected \"ef-sound\""},
        {R"({"format": "ef-sound", "version": 1, "sequence": {"tempo": 90, "tracks": [{"wave": "sine", "notes": "C4 Z9"}]}})",
         "sequence.tracks[0].notes: \"Z9\" is not a note"},
        {R"({"format": "ef-sound", "version": 1, "sequence": {"tempo": 90, "tracks": [{"wave": "sine", "notes": "C4:0"}]}})",
         "bad length in \"C4:0\""},
    };
    for (const Case& c : cases) {
        try {
            define(c.text);
            // Reached only when the definition loads without an error, which would otherwise let
            // the case pass unnoticed.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace ef
