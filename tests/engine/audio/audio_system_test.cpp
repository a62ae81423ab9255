/*
 * Exercises the audio system inside a Runtime, with a backend that records plays and stops instead
 * of sounding them. Named groups and AudioSource components both end up as voices in the system's
 * mixer, and running frames moves those voices on. Tests ask the mixer or the source what is
 * playing now, and the recorder what was requested. The last test switches to a backend that
 * claims to be audible, which brings in real rendering and the cache on disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/audio/sound_synth.h"
#include "engine/core/content_paths.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace ef {
namespace {

class AudioTest : public ::testing::Test {
protected:
    AudioTest() {
        ContentPaths::setRoot(EF_CONTENT_DIR);
        auto backend = std::make_unique<NullAudioBackend>();
        // The raw pointer is taken before ownership moves into the audio system. It serves only
        // while this backend is installed, so a test that calls setBackend keeps a pointer to the
        // new one instead.
        recorder = backend.get();
        audio = &runtime.addSystem(std::make_unique<AudioSystem>(runtime, std::move(backend)));
    }
    ~AudioTest() override { ContentPaths::setRoot({}); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) runtime.frame(1.0 / 60.0);
    }
    // The source belongs to the runtime's object, so the reference lasts as long as that object.
    // With playOnCreation set, the sound has already started when this returns.
    AudioSource& source(const char* clip, bool loop = false, bool playOnCreation = false) {
        Object& o = runtime.createObject("Speaker");
        o.setActive(false);  // fields first, as a scene sets them, then the created hooks
        auto* s = o.addComponent<AudioSource>();
        s->clip = SoundRef{clip};
        s->loop = loop;
        s->playOnCreation = playOnCreation;
        o.setActive(true);
        return *s;
    }

    Runtime runtime;
    NullAudioBackend* recorder = nullptr;
    AudioSystem* audio = nullptr;
};

TEST_F(AudioTest, TheHeadlessBackendRecordsEveryPlayAndStop) {
    runtime.time().setTimeScale(1);
    // Three frames bring the clock to 3/60 s, so the time recorded for the first play can be told
    // from zero.
    frames(3);
    EXPECT_TRUE(audio->playGroup("jump", 0.5f));
    EXPECT_TRUE(audio->playGroup("jump"));
    audio->stopGroup("jump");
    AudioSource& door = source("sounds/door.json");
    door.play();
    door.stop();
    // Plays of a group are counted under the group's name, those of a source under its clip path.
    // The event itself holds the file the group chose.
    EXPECT_EQ(recorder->plays("jump"), 2);
    EXPECT_EQ(recorder->stops("jump"), 1);
    EXPECT_EQ(recorder->plays("sounds/door.json"), 1);
    EXPECT_EQ(recorder->stops("sounds/door.json"), 1);
    const AudioEvent& first = recorder->events().front();
    EXPECT_EQ(first.clip, "sounds/jump.json");
    EXPECT_FLOAT_EQ(first.volume, 0.5f);
    EXPECT_NEAR(first.time, 3.0 / 60.0, 1e-6);

    log::Capture capture;
    // An unknown group is no exception: the call returns false, logs the name and records no play.
    EXPECT_FALSE(audio->playGroup("trumpet"));
    EXPECT_TRUE(capture.contains("unknown sound group \"trumpet\""));
    EXPECT_EQ(recorder->plays("trumpet"), 0);
}

TEST_F(AudioTest, GroupVariationsComeFromTheRuntimesRandom) {
    // Clears the record and sets the seed again before 40 plays, so each call starts from the same
    // random state and must return the same list of clips.
    auto picks = [&] {
        recorder->clear();
        runtime.random().setSeed(42);
        for (int i = 0; i < 40; ++i) audio->playGroup("diamond");
        std::vector<std::string> clips;
        for (const AudioEvent& e : recorder->events()) clips.push_back(e.clip);
        return clips;
    };
    std::vector<std::string> first = picks();
    EXPECT_EQ(first, picks());
    // More than 5 out of 40 is a loose bound: it shows that both variations turn up without fixing
    // their exact share.
    EXPECT_GT(std::count(first.begin(), first.end(), "sounds/diamond.json"), 5);
    EXPECT_GT(std::count(first.begin(), first.end(), "sounds/diamond_high.json"), 5);
}

TEST_F(AudioTest, AStoppedGroupStopsWhileOthersAndSourcesPlayOn) {
    AudioSource& bg = source("sounds/music.json", true, true);
    audio->playGroup("music");
    audio->playGroup("snow");
    audio->playGroup("snow");
    frames(2);
    // One voice from the source, one from the music group and two from the snow group. Stopping
    // snow leaves 2, and stopping all groups leaves the source alone.
    EXPECT_EQ(audio->mixer().voiceCount(), 4u);
    audio->stopGroup("snow");
    EXPECT_EQ(audio->mixer().voiceCount(), 2u);
    // Ten seconds, long enough to show that a looping voice does not run out.
    frames(600);  // the looping group plays on
    EXPECT_EQ(audio->mixer().voiceCount(), 2u);
    audio->stopAllGroups();
    EXPECT_EQ(audio->mixer().voiceCount(), 1u);
    EXPECT_TRUE(bg.isPlaying());
    EXPECT_EQ(recorder->stops(""), 1);
}

TEST_F(AudioTest, GlobalPauseHoldsEveryVoiceAndTimeScaleDoesNot) {
    AudioSource& click = source("sounds/click.json");  // about 0.05 s
    click.play();
    audio->setPaused(true);
    EXPECT_TRUE(audio->paused());
    // The click lasts about 3 frames, so still playing after 60 shows that the pause held it.
    frames(60);
    EXPECT_TRUE(click.isPlaying());
    audio->setPaused(false);
    runtime.time().setTimeScale(0);  // game pause: audio runs in real time
    // Six frames are 0.1 s, twice the length of the click, so it ends although game time stands
    // still.
    frames(6);
    EXPECT_FALSE(click.isPlaying());
}

TEST_F(AudioTest, SourcesPlayOnCreationOnceAndStopWhenDisabled) {
    AudioSource& music = source("sounds/music.json", true, true);
    EXPECT_TRUE(music.isPlaying());
    music.object().setActive(false);
    EXPECT_FALSE(music.isPlaying());
    EXPECT_EQ(recorder->stops("sounds/music.json"), 1);
    // Playing on creation happens once in a source's life, so switching the object back on leaves
    // it silent and the count of plays stays at 1.
    music.object().setActive(true);
    EXPECT_FALSE(music.isPlaying());
    EXPECT_EQ(recorder->plays("sounds/music.json"), 1);

    log::Capture capture;
    // The object is active again here, so it is the disabled component alone that makes play
    // refuse and log.
    music.setEnabled(false);
    music.play();
    EXPECT_FALSE(music.isPlaying());
    EXPECT_TRUE(capture.contains("cannot play the disabled audio source of \"Speaker\""));
}

TEST_F(AudioTest, PlayRestartsTheSourcesOneVoice) {
    AudioSource& jump = source("sounds/jump.json");
    jump.play();
    jump.play();
    // The second play replaces the first voice instead of adding one. It is recorded as another
    // play, but the restart does not count as a stop.
    EXPECT_EQ(audio->mixer().voiceCount(), 1u);
    EXPECT_EQ(recorder->plays("sounds/jump.json"), 2);
    EXPECT_EQ(recorder->stops("sounds/jump.json"), 0);
}

TEST_F(AudioTest, ABadSoundFileIsLoggedAndSilent) {
    log::Capture capture;
    AudioSource& s = source("sounds/none.json");
    // The failed load does not throw out of play. It leaves the source silent and logs a single
    // line naming the file.
    s.play();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(capture.lines().size(), 1u);
    EXPECT_NE(capture.lines()[0].message.find("sounds/none.json"), std::string::npos);
}

TEST_F(AudioTest, ASwappedInBackendTakesOverPlayingVoices) {
    AudioSource& click = source("sounds/click.json");
    click.play();
    auto next = std::make_unique<NullAudioBackend>();
    NullAudioBackend* second = next.get();
    // The voices live in the system's mixer and not in the backend, so the click is still playing
    // after the swap.
    audio->setBackend(std::move(next));
    EXPECT_TRUE(click.isPlaying());
    frames(6);
    EXPECT_FALSE(click.isPlaying());  // the new backend moves the voices on
    click.play();
    EXPECT_EQ(second->plays("sounds/click.json"), 1);
}

// A backend someone hears: sounds are rendered for it.
struct AudibleBackend : NullAudioBackend {
    bool audible() const override { return true; }
};

TEST_F(AudioTest, SoundsRenderOnlyForAnAudibleBackendAndComeBackFromTheCache) {
    const std::string clip = "sounds/click.json";
    // Rendered directly, without the audio system, as the reference for every comparison below.
    const SoundClip rendered = synthesize(SoundDefinition::load(clip));
    auto silent = audio->sound(clip);
    ASSERT_TRUE(silent);
    EXPECT_EQ(silent->samples, std::vector<float>(rendered.samples.size(), 0.0f));  // same length, no work

    const std::filesystem::path dir = testing::TempDir() + "sound-cache";
    // Files left by an earlier run would be read back instead of rendered, so the directory has to
    // start out empty.
    std::filesystem::remove_all(dir);
    audio->setCache(dir);
    audio->setBackend(std::make_unique<AudibleBackend>());
    // The same clip was handed out as silence above. After the swap it must come back with real
    // samples, not the silent copy.
    EXPECT_EQ(audio->sound(clip)->samples, rendered.samples);
    ASSERT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
    const std::filesystem::path file = std::filesystem::directory_iterator(dir)->path();

    // A new system has no sounds in memory, so what it returns comes from the file or from a new
    // rendering.
    auto later = [&] {  // a fresh audio system, as in the next run
        AudioSystem other(runtime, std::make_unique<AudibleBackend>());
        other.setCache(dir);
        return other.sound(clip)->samples;
    };
    // A later run reads the file back (a marked last sample shows it was read, not rendered).
    const float mark = 0.25f;
    {
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        // Opening for both reading and writing keeps the contents. The samples lie at the end of
        // the file as raw floats, so the last 4 bytes are the last sample, and changing them
        // leaves the file's size as it was.
        f.seekp(-static_cast<std::streamoff>(sizeof mark), std::ios::end);
        f.write(reinterpret_cast<const char*>(&mark), sizeof mark);
    }
    std::vector<float> marked = rendered.samples;
    marked.back() = mark;
    EXPECT_EQ(later(), marked);
    // A damaged file is rendered and written again.
    std::filesystem::resize_file(file, 100);
    EXPECT_EQ(later(), rendered.samples);
    // Larger than the samples alone, so the file was written out again in full, with some data
    // besides the samples.
    EXPECT_GT(std::filesystem::file_size(file), rendered.samples.size() * sizeof(float));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace ef
