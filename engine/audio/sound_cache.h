#pragma once
// Rendered sounds kept on disk between runs, so a start renders only sounds
// whose definition changed. A clip is stored under the fingerprint of its
// definition; a missing, short or foreign file is a miss and is written anew.
#include <filesystem>
#include <optional>

#include "engine/audio/sound_clip.h"
#include "engine/audio/sound_definition.h"

namespace ef {

class SoundCache {
public:
    explicit SoundCache(std::filesystem::path dir) : dir_(std::move(dir)) {}

    std::optional<SoundClip> load(const SoundDefinition& definition) const;
    // Best effort: a cache that cannot be written only costs the next start time.
    void store(const SoundDefinition& definition, const SoundClip& clip) const;

    const std::filesystem::path& dir() const { return dir_; }

private:
    std::filesystem::path fileFor(const SoundDefinition& definition) const;
    std::filesystem::path dir_;
};

}  // namespace ef
