// The content check over a whole content folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/scene/content_check.h"
#include "engine/scene/project_file.h"
#include "engine/ui/ui_text.h"
#include "tests/engine/scene/scene_test_components.h"

namespace ef::test {
namespace {
namespace fs = std::filesystem;

// Works on a temporary copy of the content fixture, so a test can break or replace files without
// touching the original.
class ContentCheckTest : public ::testing::Test {
protected:
    ContentCheckTest() {
        registerSceneTestComponents(registry);
        std::string pattern = (fs::temp_directory_path() / "ef-content-XXXXXX").string();
        dir = mkdtemp(pattern.data());
        fs::copy(EF_TEST_DATA_DIR "/fixtures/content", dir, fs::copy_options::recursive);
        // The project file is generated from the registry, so the components have to be registered
        // first. Otherwise it would not match, and even good content would be reported as out of
        // date.
        write(kProjectFileName, tiledProjectText(registry));
    }
    ~ContentCheckTest() override { fs::remove_all(dir); }
    // Replaces an existing file. The temporary stream closes at the end of the statement, so
    // check() sees the full text.
    void write(const std::string& path, const std::string& text) { std::ofstream(dir / path) << text; }
    ContentReport check() { return checkContent(dir, scenes, registry); }

    ClassRegistry registry;
    fs::path dir;
    std::vector<SceneEntry> scenes{{0, "Level", "scenes/level.tmj"}};
};

TEST_F(ContentCheckTest, PassesGoodContent) {
    ContentReport report = check();
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(report.ok()) << report.errors.front();
    EXPECT_EQ(report.scenes, 1);
    EXPECT_EQ(report.templates, 3);
}

TEST_F(ContentCheckTest, ReportsEveryBrokenFileAndAStaleProject) {
    scenes.push_back({1, "Gone", "scenes/gone.tmj"});
    // Breaks two things at once: the template itself, and the level scene that places it as object
    // 3.
    write("templates/crate.tj", "{}");
    write(kProjectFileName, "{}\n");
    ContentReport report = check();
    std::string all;
    // Joined into one text, so the checks do not depend on the order of the errors. All four must
    // come from a single run, which shows that the check goes on after a failure.
    for (const auto& e : report.errors) all += e + "\n";
    EXPECT_NE(all.find("scene Level (0): scenes/level.tmj: object 3"), std::string::npos) << all;  // places the crate
    EXPECT_NE(all.find("scene Gone (1): scenes/gone.tmj: cannot be read"), std::string::npos) << all;
    EXPECT_NE(all.find("templates/crate.tj: not a Tiled template"), std::string::npos) << all;
    EXPECT_NE(all.find("emberfrost.tiled-project: out of date"), std::string::npos) << all;
}

TEST_F(ContentCheckTest, TextKeysNeedAnEntryInTheStringTable) {
    registry.ensure<UiText>();
    // Adding a component type changes the expected project file. Without writing it again, an out
    // of date error would upset the exact counts below.
    write(kProjectFileName, tiledProjectText(registry));
    // Builds one map object whose UiText component has just a text key.
    const auto text = [](int id, const char* name, const char* key) {
        return std::string(R"({"id": )") + std::to_string(id) + R"(, "name": ")" + name +
               R"(", "type": "", "point": true, "x": 0, "y": 0, "width": 0, "height": 0, "rotation": 0, "visible": true,
               "properties": [{"name": "UiText", "type": "class", "propertytype": "UiText", "value": {"textKey": ")" + key +
               R"("}}]})";
    };
    write("scenes/words.tmj", R"({"type": "map", "version": "1.8", "orientation": "orthogonal", "renderorder": "right-down",
        "width": 1, "height": 1, "tilewidth": 32, "tileheight": 32, "infinite": false, "nextlayerid": 2, "nextobjectid": 3,
        "tilesets": [], "properties": [{"name": "formatVersion", "type": "int", "value": 1}],
        "layers": [{"id": 1, "name": "objects", "type": "objectgroup", "draworder": "index", "opacity": 1, "visible": true,
        "x": 0, "y": 0, "objects": [)" + text(1, "kept", "menu.play") + ", " + text(2, "lost", "menu.gone") + "]}]}");
    scenes.push_back({1, "Words", "scenes/words.tmj"});
    ContentReport report = check();
    // Both objects carry a key, so without a string table there are two errors, starting with the
    // first object.
    ASSERT_EQ(report.errors.size(), 2u);
    EXPECT_EQ(report.errors[0], "scene Words: object kept has a text key but there is no strings.json");

    write("strings.json", R"({"format": "strings", "version": 1, "languages": ["zh", "en"],
        "strings": {"menu.play": {"zh": "开始游戏", "en": "Play"}}})");
    // Checks the same folder again. "menu.play" now has an entry, which leaves the error for
    // "menu.gone", and this time it names the missing key.
    report = check();
    ASSERT_EQ(report.errors.size(), 1u);
    EXPECT_EQ(report.errors[0], "scene Words: object lost: no text \"menu.gone\" in strings.json");
}

}  // namespace
}  // namespace ef::test
