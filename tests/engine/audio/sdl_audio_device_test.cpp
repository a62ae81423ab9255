/*
 * Checks that an SDL audio device moves the mixer's voices on, whether a driver opens and pulls
 * samples on its own thread or none opens and update has to do it.
 */
#include <chrono>
#include <cstdlib>
#include <thread>

#include <gtest/gtest.h>

#include "engine/audio/mixer.h"
#include "engine/sdl/sdl_audio_device.h"

namespace ef {
namespace {

std::shared_ptr<const SoundClip> shortClip() {
    auto c = std::make_shared<SoundClip>();
    c->samples.assign(2048, 0.25f);
    return c;
}

TEST(SdlAudioDevice, PullsTheMixerOnTheDummyDriver) {
    // Set before the device starts, because SDL reads this variable when it chooses a driver.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Mixer mixer;
    SdlAudioDevice device;
    device.start(mixer);
    ASSERT_TRUE(device.open());
    VoiceId v = mixer.play(shortClip(), 1, false);
    // The device thread consumes the voice; wait for it without timing anything.
    for (int i = 0; i < 500 && mixer.isPlaying(v); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The wait ends after 500 naps of 10 ms, about 5 s, so a device that pulls nothing fails here
    // and does not hang the test.
    EXPECT_FALSE(mixer.isPlaying(v));
}

TEST(SdlAudioDevice, WithoutADeviceVoicesMoveOnSilently) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    Mixer mixer;
    SdlAudioDevice device;
    device.start(mixer);
    EXPECT_FALSE(device.open());
    VoiceId v = mixer.play(shortClip(), 1, false);
    // The step of 0.1 s has to cover all 2048 samples; a longer clip would need a longer step.
    device.update(0.1);
    EXPECT_FALSE(mixer.isPlaying(v));
}

}  // namespace
}  // namespace ef
