/*
 * Turns requests for a clip path or a named group into mixer voices. A request is reported to the
 * backend, then the path is resolved in two stages: entry reads the definition once, and sound
 * renders it to a clip on first need and keeps it. The backend decides whether that clip is
 * rendered or silent, so one must be in place before sounds are asked for; the constructor sees to
 * that.
 */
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
    const bool wasAudible = backend_ && backend_->audible();
    // The old backend is destroyed before the new one starts, so the two do not use the mixer at
    // once. Playing voices hold their own reference to a clip, so dropping the clips in sounds_
    // does not cut them off.
    backend_.reset();
    backend_ = std::move(backend);
    backend_->start(mixer_);
    if (backend_->audible() != wasAudible)  // silent stand-ins give way to rendered sounds, or back
        for (auto& [path, s] : sounds_) s.clip.reset();
}

void AudioSystem::animate(float) { backend_->update(runtime_.time().unscaledDeltaTime()); }

void AudioSystem::setGroups(SoundGroups groups) {
    groups_ = std::move(groups);
    for (const SoundGroup& g : groups_->all())
        for (const std::string& path : g.variations) prepare(path);
}

const SoundGroups& AudioSystem::groups() {
    if (groups_) return *groups_;
    try {
        setGroups(SoundGroups::load(SoundGroups::kDefaultFile));
    } catch (const ContentError& e) {
        log::error(e.what(), "audio");
        // The empty set left behind counts as loaded, so the file is not tried again and later
        // names are reported as unknown.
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
    // Mixer group 0 means no group, so ids are the index plus one: the first group, index 0, plays
    // as 1, and stopGroup has to add the same one.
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

AudioSystem::Sound& AudioSystem::entry(const std::string& path) {
    auto [it, added] = sounds_.try_emplace(path);
    // A file that fails keeps its entry without a definition, so it is read and logged once rather
    // than on each play.
    if (added) {
        try {
            it->second.definition = SoundDefinition::load(path);
        } catch (const ContentError& e) {
            log::error(e.what(), "audio");
        }
    }
    return it->second;
}

SoundClip AudioSystem::render(const SoundDefinition& definition) const {
    // Checked before the cache, so silent clips are not stored where a later audible run would
    // load them.
    if (!backend_->audible()) return silentClip(definition);
    if (cache_)
        if (std::optional<SoundClip> cached = cache_->load(definition)) return std::move(*cached);
    SoundClip clip = synthesize(definition);
    if (cache_) cache_->store(definition, clip);
    return clip;
}

std::shared_ptr<const SoundClip> AudioSystem::sound(const std::string& path) {
    Sound& s = entry(path);
    if (!s.clip && s.definition) s.clip = std::make_shared<const SoundClip>(render(*s.definition));
    return s.clip;
}

void AudioSystem::record(AudioEvent::Kind kind, std::string group, std::string clip, float volume) {
    backend_->record({kind, std::move(group), std::move(clip), volume, runtime_.time().time()});
}

}  // namespace ef
