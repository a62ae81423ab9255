/*
 * Maps a definition to one file named after its key and reads or writes the clip as a header
 * followed by raw floats. Loading checks the header and the file size before taking the samples,
 * and a mismatch is a miss. Storing goes through a temporary file and reports no errors, since the
 * caller already has its rendered clip.
 */
#include "engine/audio/sound_cache.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <system_error>

#include "engine/audio/sound_synth.h"

namespace ef {
namespace {

constexpr char kMagic[4] = {'E', 'F', 'S', 'C'};

// The definition's content and the synthesiser that renders it.
std::uint64_t keyOf(const SoundDefinition& definition) {
    // Mixing in kSynthVersion gives a definition a new key, and so a new file, when that constant
    // changes.
    return definition.fingerprint ^ (kSynthVersion * 0x9E3779B97F4A7C15ull);
}

struct Header {
    char magic[4];
    std::uint64_t key;
    std::uint64_t samples;
    std::uint32_t loopable;
};

}  // namespace

std::filesystem::path SoundCache::fileFor(const SoundDefinition& definition) const {
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.sound", static_cast<unsigned long long>(keyOf(definition)));
    return dir_ / name;
}

std::optional<SoundClip> SoundCache::load(const SoundDefinition& definition) const {
    std::ifstream in(fileFor(definition), std::ios::binary);
    Header h{};
    if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) return std::nullopt;
    if (!std::equal(std::begin(kMagic), std::end(kMagic), h.magic) || h.key != keyOf(definition))
        return std::nullopt;
    std::error_code ec;
    const auto size = std::filesystem::file_size(fileFor(definition), ec);
    // 1000 samples must make a file of exactly the header plus 4000 bytes, so a file cut short is
    // refused before memory is set aside for it.
    if (ec || size != sizeof h + h.samples * sizeof(float)) return std::nullopt;
    SoundClip clip;
    clip.name = definition.source;
    clip.loopable = h.loopable != 0;
    clip.samples.resize(static_cast<std::size_t>(h.samples));
    if (!in.read(reinterpret_cast<char*>(clip.samples.data()), static_cast<std::streamsize>(size - sizeof h)))
        return std::nullopt;
    return clip;
}

void SoundCache::store(const SoundDefinition& definition, const SoundClip& clip) const {
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
    const std::filesystem::path file = fileFor(definition);
    std::filesystem::path temp = file;
    // Written beside the final file and renamed at the end, so a write cut off midway does not
    // leave a partial clip under the name that load opens.
    temp += ".tmp";
    {
        // The enclosing block closes the stream before the rename, which some platforms refuse on
        // an open file.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        Header h{};
        std::copy(std::begin(kMagic), std::end(kMagic), h.magic);
        h.key = keyOf(definition);
        h.samples = clip.samples.size();
        h.loopable = clip.loopable;
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        out.write(reinterpret_cast<const char*>(clip.samples.data()),
                  static_cast<std::streamsize>(clip.samples.size() * sizeof(float)));
        if (!out) {
            out.close();
            std::filesystem::remove(temp, ec);
            return;
        }
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) std::filesystem::remove(temp, ec);
}

}  // namespace ef
