#pragma once
// The shipped solutions (content/solutions/NAME.replay), by scene name.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace ef::game::test {

inline std::vector<std::string> shippedSolutions() {
    std::vector<std::string> scenes;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(EF_CONTENT_DIR) + "/solutions"))
        if (entry.path().extension() == ".replay") scenes.push_back(entry.path().stem().string());
    std::sort(scenes.begin(), scenes.end());
    return scenes;
}

inline std::string readSolution(const std::string& scene) {
    std::ifstream in(std::string(EF_CONTENT_DIR) + "/solutions/" + scene + ".replay");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace ef::game::test
