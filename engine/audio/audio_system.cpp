#include "engine/audio/audio_system.h"

#include "engine/audio/sound_synth.h"
#include "engine/core/content_paths.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace ef {

AudioSystem::AudioSystem(Runtime& runtime, std::unique_ptr<AudioBackend> backend)
    : runtime_(runtime) {
    setBackend(std::move(backend));
}

void AudioSystem::setBackend(std::unique_ptr<AudioBackend> backend) {
    backend_.reset();
    backend_ = std::move(backend);
    backend_->start(mixer_);
}

void AudioSystem::animate(float) { backend_->update(runtime_.time().unscaledDeltaTime()); }

void AudioSystem::setGroups(SoundGroups groups) {
    groups_ = std::move(groups);
    for (const SoundGroup& g : groups_->all())
        for (const std::string& path : g.variations) sound(path);
}

const SoundGroups& AudioSystem::groups() {
    if (groups_) return *groups_;
    try {
        setGroups(SoundGroups::load(SoundGroups::kDefaultFile));
    } catch (const ContentError& e) {
        log::error(e.what(), "audio");
        groups_.emplace();
    }
    return *groups_;
}

bool AudioSystem::playGroup(std::string_view name, float volume) {
    const SoundGroups& all = groups();
    int index = all.find(name);
    if (index < 0) {
        log::warning("unknown sound group \"" + std::string(name) + "\"", "audio");
        return false;
    }
    const SoundGroup& g = all.at(index);
    std::size_t pick = g.variations.size() > 1 ? static_cast<std::size_t>(runtime_.random().range(0, static_cast<int>(g.variations.size()))) : 0;
    const std::string& path = g.variations[pick];
    float v = volume * g.volume;
    record(AudioEvent::Kind::Play, g.name, path, v);
    mixer_.play(sound(path), v, g.loop, index + 1);
    return true;
}

void AudioSystem::stopGroup(std::string_view name) {
    record(AudioEvent::Kind::Stop, std::string(name), {}, 0);
    int index = groups().find(name);
    if (index >= 0) mixer_.stopGroup(index + 1);
}

void AudioSystem::stopAllGroups() {
    record(AudioEvent::Kind::StopAll, {}, {}, 0);
    mixer_.stopAllGroups();
}

void AudioSystem::setPaused(bool paused) { mixer_.setPaused(paused); }

VoiceId AudioSystem::play(const std::string& clipPath, float volume, bool loop) {
    record(AudioEvent::Kind::Play, {}, clipPath, volume);
    return mixer_.play(sound(clipPath), volume, loop);
}

void AudioSystem::stop(VoiceId voice, const std::string& clipPath) {
    record(AudioEvent::Kind::Stop, {}, clipPath, 0);
    mixer_.stop(voice);
}

std::shared_ptr<const SoundClip> AudioSystem::sound(const std::string& path) {
    auto it = sounds_.find(path);
    if (it != sounds_.end()) return it->second;
    std::shared_ptr<const SoundClip> clip;
    try {
        clip = std::make_shared<const SoundClip>(synthesize(SoundDefinition::load(path)));
    } catch (const ContentError& e) {
        log::error(e.what(), "audio");
    }
    sounds_.emplace(path, clip);
    return clip;
}

void AudioSystem::record(AudioEvent::Kind kind, std::string group, std::string clip, float volume) {
    backend_->record({kind, std::move(group), std::move(clip), volume, runtime_.time().time()});
}

}  // namespace ef
