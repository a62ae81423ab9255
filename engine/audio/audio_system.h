#pragma once
// Audio: the mixer and its backend, the synthesised sounds (read once per
// file, rendered on first play, silent where the backend is not audible, kept
// in an optional disk cache), the named sound groups and the global pause.
// Audio plays in real time: the time scale does not touch it.
//
//   runtime.addSystem(std::make_unique<AudioSystem>(runtime));       // headless
//   runtime.system<AudioSystem>()->setBackend(std::make_unique<SdlAudioDevice>());  // desktop
//   runtime.system<AudioSystem>()->playGroup("jump");
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/audio/audio_backend.h"
#include "engine/audio/mixer.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/audio/sound_cache.h"
#include "engine/audio/sound_definition.h"
#include "engine/audio/sound_groups.h"
#include "engine/core/system.h"

namespace ef {

class Runtime;

class AudioSystem : public System {
public:
    explicit AudioSystem(Runtime& runtime, std::unique_ptr<AudioBackend> backend = std::make_unique<NullAudioBackend>());

    // Replaces the backend (closing the old one); playing voices carry on.
    void setBackend(std::unique_ptr<AudioBackend> backend);

    void animate(float dt) override;  // the backend's frame, with the unscaled frame time

    // Sound groups, read from SoundGroups::kDefaultFile on first use unless set.
    void setGroups(SoundGroups groups);
    // Plays one variation (chosen by the runtime's Random) at `volume` × the
    // group's volume. False, with a warning, for an unknown group.
    bool playGroup(std::string_view group, float volume = 1);
    void stopGroup(std::string_view group);  // every playing instance of the group
    void stopAllGroups();                    // everything the groups play; sources keep theirs

    // Global pause of all output (sources and groups).
    void setPaused(bool paused);
    bool paused() const { return mixer_.paused(); }

    // Voices of audio sources.
    VoiceId play(const std::string& clipPath, float volume, bool loop);
    void stop(VoiceId voice, const std::string& clipPath);
    bool isPlaying(VoiceId voice) const { return mixer_.isPlaying(voice); }
    void setVolume(VoiceId voice, float volume) { mixer_.setVolume(voice, volume); }

    // Reads a sound's file ahead of its first play, so a bad file is logged early.
    void prepare(const std::string& path) { entry(path); }
    // The sound made from a file, rendered on first use; null (error logged) when the file is bad.
    std::shared_ptr<const SoundClip> sound(const std::string& path);
    // Rendered sounds are kept in (and read back from) this folder.
    void setCache(std::filesystem::path dir) { cache_.emplace(std::move(dir)); }

    AudioBackend& backend() { return *backend_; }
    Mixer& mixer() { return mixer_; }

private:
    struct Sound {
        std::optional<SoundDefinition> definition;  // empty: the file is bad
        std::shared_ptr<const SoundClip> clip;      // empty until first played
    };
    Sound& entry(const std::string& path);
    SoundClip render(const SoundDefinition& definition) const;
    const SoundGroups& groups();
    void record(AudioEvent::Kind kind, std::string group, std::string clip, float volume);

    Runtime& runtime_;
    Mixer mixer_;  // declared before the backend, which may still be pulling from it while it closes
    std::unique_ptr<AudioBackend> backend_;
    std::optional<SoundGroups> groups_;
    std::unordered_map<std::string, Sound> sounds_;
    std::optional<SoundCache> cache_;
};

}  // namespace ef
