#pragma once
// Named sound groups (content/sounds/groups.json): each group has one or more
// variations (sound files), one of which plays per request, a volume and a
// loop flag.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace ef {

struct SoundGroup {
    std::string name;
    std::vector<std::string> variations;  // content paths of sound files
    float volume = 1;                     // multiplies the volume of each request
    bool loop = false;                    // plays on until the group is stopped
};

class SoundGroups {
public:
    static constexpr const char* kDefaultFile = "sounds/groups.json";

    SoundGroups() = default;
    explicit SoundGroups(std::vector<SoundGroup> groups) : groups_(std::move(groups)) {}

    // Throws ContentError naming `source` and the place of the fault.
    static SoundGroups fromJson(const nlohmann::json& file, const std::string& source);
    static SoundGroups load(std::string_view contentPath);

    // Index of the group (its id is index + 1); -1 if none.
    int find(std::string_view name) const;
    const SoundGroup& at(int index) const { return groups_[static_cast<std::size_t>(index)]; }
    const std::vector<SoundGroup>& all() const { return groups_; }

private:
    std::vector<SoundGroup> groups_;
};

}  // namespace ef
