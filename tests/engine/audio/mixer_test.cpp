/*
 * Tests the mixer by itself with clips of a few samples, so that each output value can be worked
 * out by hand. Voices are started with a volume and a loop flag, then moved on either by mix,
 * which also writes the output, or by the advance calls, which write none. The returned voice id
 * is then used to ask whether a voice is still playing.
 */
#include <gtest/gtest.h>

#include "engine/audio/mixer.h"

namespace ef {
namespace {

std::shared_ptr<const SoundClip> clipOf(std::vector<float> samples) {
    auto c = std::make_shared<SoundClip>();
    c->samples = std::move(samples);
    return c;
}

TEST(Mixer, SumsVoicesOnEveryChannelAndClamps) {
    Mixer m;
    m.play(clipOf({0.5f, 0.5f, 0.5f}), 1, false);
    m.play(clipOf({0.25f, 0.9f, -0.2f}), 0.5f, false);
    float out[6];
    m.mix(out, 3, 2);
    // 0.5 + 0.25 × 0.5 = 0.625. Channels are interleaved, so out[0] and out[1] are the same
    // moment, and out[4] is the third: 0.5 - 0.2 × 0.5 = 0.4.
    EXPECT_FLOAT_EQ(out[0], 0.625f);
    EXPECT_FLOAT_EQ(out[1], 0.625f);
    EXPECT_FLOAT_EQ(out[2], 0.95f);
    EXPECT_FLOAT_EQ(out[4], 0.4f);
    m.play(clipOf({1, 1}), 1, false);
    m.play(clipOf({1, 1}), 1, false);
    // The first two voices ended with the previous mix, so this is 1 + 1, cut to 1.
    m.mix(out, 2, 1);
    EXPECT_EQ(out[0], 1.0f);
}

TEST(Mixer, OneShotsEndAndLoopsWrap) {
    Mixer m;
    VoiceId once = m.play(clipOf({0.1f, 0.2f, 0.3f, 0.4f}), 1, false);
    VoiceId loop = m.play(clipOf({0.01f, 0.02f, 0.03f}), 1, true);
    // Three samples leave the one-shot its last one, 0.4, and bring the loop of three back to its
    // start.
    m.advance(3);
    EXPECT_TRUE(m.isPlaying(once));
    float out[4];
    m.mix(out, 4, 1);  // last sample of the one-shot, then nothing; the loop wraps
    EXPECT_FLOAT_EQ(out[0], 0.4f + 0.01f);
    EXPECT_FLOAT_EQ(out[1], 0.02f);
    EXPECT_FLOAT_EQ(out[3], 0.01f);
    EXPECT_FALSE(m.isPlaying(once));
    EXPECT_TRUE(m.isPlaying(loop));
    // Id 0 stands for no voice, which is also what playing an empty clip returns.
    EXPECT_FALSE(m.isPlaying(0));
    EXPECT_EQ(m.play(clipOf({}), 1, false), 0u);
}

TEST(Mixer, WallClockAdvanceCarriesRemainders) {
    Mixer m;
    VoiceId v = m.play(clipOf(std::vector<float>(SoundClip::kSampleRate, 0.1f)), 1, false);  // 1 s
    // Parts of a sample left over from a step must be carried on. If they were dropped, the voice
    // could outlast the sixtieth step.
    for (int i = 0; i < 59; ++i) m.advanceSeconds(1.0 / 60.0);
    EXPECT_TRUE(m.isPlaying(v));
    m.advanceSeconds(1.0 / 60.0);
    EXPECT_FALSE(m.isPlaying(v));
}

TEST(Mixer, PauseSilencesAndHoldsEveryVoice) {
    Mixer m;
    VoiceId v = m.play(clipOf({0.5f, 0.5f}), 1, false);
    m.setPaused(true);
    VoiceId late = m.play(clipOf({0.3f}), 1, false);
    // Filled with 9 so that the zeros below prove mix writes silence while paused and does not
    // skip the buffer.
    float out[2] = {9, 9};
    m.mix(out, 2, 1);
    m.advance(100);
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_EQ(out[1], 0.0f);
    EXPECT_TRUE(m.isPlaying(v));
    EXPECT_TRUE(m.isPlaying(late));
    m.setPaused(false);
    m.mix(out, 2, 1);
    // Both voices start from their first sample, 0.5 + 0.3, including the one that was played
    // during the pause.
    EXPECT_FLOAT_EQ(out[0], 0.8f);
    EXPECT_FALSE(m.isPlaying(late));
}

TEST(Mixer, GroupsStopTogether) {
    Mixer m;
    auto c = clipOf({0.1f, 0.1f});
    // The last argument is the group. The voice played without one belongs to no group, so
    // stopping all groups leaves it playing.
    VoiceId a1 = m.play(c, 1, true, 1), a2 = m.play(c, 1, true, 1), b = m.play(c, 1, true, 2), free = m.play(c, 1, true);
    m.stopGroup(1);
    EXPECT_FALSE(m.isPlaying(a1));
    EXPECT_FALSE(m.isPlaying(a2));
    EXPECT_TRUE(m.isPlaying(b));
    m.stopAllGroups();
    EXPECT_FALSE(m.isPlaying(b));
    EXPECT_TRUE(m.isPlaying(free));
    m.stop(free);
    EXPECT_EQ(m.voiceCount(), 0u);
}

}  // namespace
}  // namespace ef
