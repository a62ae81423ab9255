// The content check over a whole content folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/scene/content_check.h"
#include "engine/scene/project_file.h"
#include "tests/engine/scene/scene_test_components.h"

namespace ef::test {
namespace {
namespace fs = std::filesystem;

class ContentCheckTest : public ::testing::Test {
protected:
    ContentCheckTest() {
        registerSceneTestComponents(registry);
        std::string pattern = (fs::temp_directory_path() / "ef-content-XXXXXX").string();
        dir = mkdtemp(pattern.data());
        fs::copy(EF_TEST_DATA_DIR "/fixtures/content", dir, fs::copy_options::recursive);
        write(kProjectFileName, tiledProjectText(registry));
    }
    ~ContentCheckTest() override { fs::remove_all(dir); }
    void write(const std::string& path, const std::string& text) { std::ofstream(dir / path) << text; }
    ContentReport check() { return checkContent(dir, scenes, registry); }

    ClassRegistry registry;
    fs::path dir;
    std::vector<SceneEntry> scenes{{0, "Level", "scenes/level.tmj"}};
};

TEST_F(ContentCheckTest, PassesGoodContent) {
    ContentReport report = check();
    EXPECT_TRUE(report.ok()) << report.errors.front();
    EXPECT_EQ(report.scenes, 1);
    EXPECT_EQ(report.templates, 3);
}

TEST_F(ContentCheckTest, ReportsEveryBrokenFileAndAStaleProject) {
    scenes.push_back({1, "Gone", "scenes/gone.tmj"});
    write("templates/crate.tj", "{}");
    write(kProjectFileName, "{}\n");
    ContentReport report = check();
    std::string all;
    for (const auto& e : report.errors) all += e + "\n";
    EXPECT_NE(all.find("scene Level (0): scenes/level.tmj: object 3"), std::string::npos) << all;  // places the crate
    EXPECT_NE(all.find("scene Gone (1): scenes/gone.tmj: cannot be read"), std::string::npos) << all;
    EXPECT_NE(all.find("templates/crate.tj: not a Tiled template"), std::string::npos) << all;
    EXPECT_NE(all.find("emberfrost.tiled-project: out of date"), std::string::npos) << all;
}

}  // namespace
}  // namespace ef::test
