/*
 * Runs a table of paths through onlineTemplateFile, which turns a plain template name, with or
 * without one leading "Prefabs/", into a file under templates/online/ and returns nothing for the
 * other paths.
 */
#include "game/online/template_paths.h"

#include <gtest/gtest.h>

namespace ef::game {
namespace {

TEST(OnlineTemplateFile, NamesAnOnlineTemplateAndRefusesEverythingElse) {
    struct Case {
        const char* path;
        const char* file;  // null: refused
    };
    // The prefix is dropped once: "Prefabs" without a slash is an ordinary name, while a doubled
    // prefix still holds a slash and is refused. Dots and spaces are refused as well.
    const Case cases[] = {
        {"Prefabs/PlayerRBoy", "templates/online/PlayerRBoy.tj"},
        {"PlayerBGirl", "templates/online/PlayerBGirl.tj"},
        {"Prefabs/Quick_Player-2", "templates/online/Quick_Player-2.tj"},
        {"", nullptr},
        {"Prefabs/", nullptr},
        {"Prefabs", "templates/online/Prefabs.tj"},
        {"Prefabs/../level/door", nullptr},
        {"../level/door", nullptr},
        {"ui/RoomRow", nullptr},
        {"Prefabs/Prefabs/PlayerRBoy", nullptr},
        {"/etc/passwd", nullptr},
        {"PlayerRBoy.tj", nullptr},
        {"Player RBoy", nullptr},
        {"prefabs/PlayerRBoy", nullptr},
    };
    for (const Case& c : cases) {
        auto file = onlineTemplateFile(c.path);
        if (c.file) EXPECT_EQ(file, std::optional<std::string>(c.file)) << c.path;
        else EXPECT_FALSE(file) << c.path;
    }
    // Both sides of the length limit: 64 characters pass, 65 do not.
    EXPECT_FALSE(onlineTemplateFile(std::string(65, 'a')));
    EXPECT_TRUE(onlineTemplateFile(std::string(64, 'a')));
}

}  // namespace
}  // namespace ef::game
