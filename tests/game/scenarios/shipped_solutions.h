#pragma once
// The shipped solutions (content/solutions/NAME.replay), and other scripts of a
// level each, by scene name.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace ef::game::test {

// The scenes of the scripts NAME.replay in `folder`.
inline std::vector<std::string> scriptedScenes(const std::string& folder) {
    std::vector<std::string> scenes;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".replay") scenes.push_back(entry.path().stem().string());
    std::sort(scenes.begin(), scenes.end());
    return scenes;
}

inline std::vector<std::string> shippedSolutions() { return scriptedScenes(std::string(EF_CONTENT_DIR) + "/solutions"); }

// A test name for a scene parameter ("easy-04" -> "easy_04").
inline std::string sceneTestName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name = info.param;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline std::string readSolution(const std::string& scene) {
    return readFile(std::string(EF_CONTENT_DIR) + "/solutions/" + scene + ".replay");
}

}  // namespace ef::game::test
