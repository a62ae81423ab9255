/*
 * Parses named sound groups from JSON into a list that is searched by name and read by index. A
 * group is stored only after its values pass their checks, and one bad entry rejects the whole
 * file. The content helpers report just the place inside the document, so fromJson catches their
 * error once and puts the source name in front.
 */
#include "engine/audio/sound_groups.h"

#include <nlohmann/json.hpp>

#include "engine/core/content_paths.h"

namespace ef {

namespace c = content;

SoundGroups SoundGroups::fromJson(const nlohmann::json& file, const std::string& source) {
    std::vector<SoundGroup> groups;
    try {
        c::checkHeader(file, "ef-sound-groups");
        c::onlyKeys(file, {"format", "version", "groups"}, "");
        const nlohmann::json& all = c::member(file, "groups", "");
        if (!all.is_object()) c::fail("groups", "expected an object of named groups");
        // nlohmann::json keeps object keys sorted, so indices, and the ids built from them, follow
        // name order rather than file order. Adding a group can shift those after it.
        for (const auto& [name, g] : all.items()) {
            std::string where = c::child("groups", name);
            c::onlyKeys(g, {"sounds", "volume", "loop"}, where);
            SoundGroup group{name, {}, c::number(g, "volume", 1, where), c::boolean(g, "loop", false, where)};
            if (!(group.volume >= 0)) c::fail(c::child(where, "volume"), "must not be negative");
            const nlohmann::json& sounds = c::array(g, "sounds", where);
            if (sounds.empty()) c::fail(c::child(where, "sounds"), "a group needs at least one sound");
            for (std::size_t i = 0; i < sounds.size(); ++i) {
                // A wrong third entry in a group called jump is reported at groups.jump.sounds[2].
                if (!sounds[i].is_string()) c::fail(c::child(c::child(where, "sounds"), i), "expected a sound file path");
                group.variations.push_back(sounds[i].get<std::string>());
            }
            groups.push_back(std::move(group));
        }
    } catch (const ContentError& e) {
        throw ContentError(source + ": " + e.what());
    }
    return SoundGroups(std::move(groups));
}

SoundGroups SoundGroups::load(std::string_view contentPath) {
    return fromJson(ContentPaths::readJson(contentPath), std::string(contentPath));
}

int SoundGroups::find(std::string_view name) const {
    for (std::size_t i = 0; i < groups_.size(); ++i)
        if (groups_[i].name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace ef
