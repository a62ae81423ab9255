#pragma once
// The level scenes of content/scenes.json (build indices of the two series), by name.
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/scene_numbers.h"

namespace ef::game::test {

inline std::vector<std::string> listedLevelScenes() {
    std::ifstream in(std::string(EF_CONTENT_DIR) + "/scenes.json");
    const nlohmann::json list = nlohmann::json::parse(in);
    std::vector<std::string> names;
    for (const nlohmann::json& scene : list.at("scenes")) {
        const int index = scene.at("index").get<int>();
        if (index >= scenes::kEasyFirstIndex && index <= scenes::kLastLevelIndex)
            names.push_back(scene.at("name").get<std::string>());
    }
    return names;
}

}  // namespace ef::game::test
