/*
 * Feeds object trees to the registered scene rules and checks which objects the error lines name.
 * Each case starts from a complete level, drops the objects in `without`, appends those in `extra`
 * and turns the result into an ObjectTree. The classes come from the global ClassRegistry, so
 * registration has to run before the first case. Errors are matched by count and in order, so a
 * surplus complaint fails a case just as a missing one does.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "engine/core/class_registry.h"
#include "engine/scene/content_rules.h"
#include "game/level/level_components.h"
#include "game/level/level_scene_rule.h"

namespace ef::game {
namespace {

struct Placed {
    const char* name;
    // Class names to look up in the registry. The list must not be empty, because the members are
    // written through back().
    std::vector<const char*> components;
    Vec2 position;
    nlohmann::json members = nlohmann::json::object();  // of the last component
    bool active = true;
};

struct RuleCase {
    const char* name;
    // Appended after the level objects that remain. With all seven in place the first extra gets
    // sceneId 8, the number the duplicate cases expect.
    std::vector<Placed> extra;              // placed over a complete level
    std::vector<const char*> without;       // objects of the complete level left out
    std::vector<std::string> faults;        // what each error line names, in order
};

// A level as easy-01 lays it out: the camera's view reaches x -0.0 to 26.0, y -10 to 0.
std::vector<Placed> completeLevel() {
    return {{"InputManager", {"InputManager"}, {}},
            {"counter", {"KCblueText"}, {}},
            {"door", {"OpenDoor"}, {22.5f, -7.4f}},
            {"PlayerRBoy", {"FireController"}, {4, -7.4f}},
            {"PlayerBGirl", {"IceController"}, {2.5f, -7.4f}},
            {"KimCuong", {"KimCuong"}, {9, -6.4f}},
            {"Main Camera", {"cameraFollowPlayer"}, {8.9f, -5}, {{"lowX", 8.9}, {"highX", 17.1}, {"lowY", -5}, {"highY", -5}}}};
}

class LevelSceneRuleTest : public ::testing::TestWithParam<RuleCase> {
protected:
    static void SetUpTestSuite() { registerLevelComponents(); }
};

// Run through the rules the content check runs.
TEST_P(LevelSceneRuleTest, NamesTheSceneAndTheObject) {
    // Names are compared through std::string, since comparing two const char* would compare
    // addresses.
    std::vector<Placed> placed;
    for (const Placed& p : completeLevel())
        if (std::find_if(GetParam().without.begin(), GetParam().without.end(),
                         [&](const char* n) { return std::string(n) == p.name; }) == GetParam().without.end())
            placed.push_back(p);
    placed.insert(placed.end(), GetParam().extra.begin(), GetParam().extra.end());
    ObjectTree tree;
    tree.source = "scenes/easy-04.tmj";
    for (const Placed& p : placed) {
        ObjectDesc o;
        // Ids count from 1 in placement order; the size is read before this object is pushed.
        o.sceneId = static_cast<int>(tree.objects.size()) + 1;
        o.name = p.name;
        o.position = {p.position.x, p.position.y, 0};
        o.active = p.active;
        for (const char* cls : p.components) o.components.push_back({ClassRegistry::global().find(cls), {}});
        o.components.back().members = p.members;
        tree.objects.push_back(o);
    }
    std::vector<std::string> errors;
    for (const SceneRule& rule : sceneRules()) rule({5, "easy-04", "scenes/easy-04.tmj"}, tree, errors);
    // Ends the test on a mismatch, because the loop below indexes faults by the position in
    // errors.
    ASSERT_EQ(errors.size(), GetParam().faults.size()) << (errors.empty() ? "" : errors[0]);
    for (std::size_t i = 0; i < errors.size(); ++i) {
        EXPECT_NE(errors[i].find("scene easy-04 (5)"), std::string::npos) << errors[i];
        EXPECT_NE(errors[i].find(GetParam().faults[i]), std::string::npos) << errors[i];
    }
}

// The camera bounds decide the two placement cases: highX 17.1 plus a half width of about 8.9 puts
// the right edge at 26.0, so a diamond at 26.5 is out of view, and a door at y 0.5 is above the
// top edge 0. That door replaces the original, so no duplicate is reported. An inactive diamond
// counts as none. NotALevel expects silence although a counter, a door and an ice character
// remain.
INSTANTIATE_TEST_SUITE_P(
    Scenes, LevelSceneRuleTest,
    ::testing::Values(
        RuleCase{"CompleteLevel", {}, {}, {}},
        RuleCase{"NoCounter", {}, {"counter"}, {"KCblueText"}},
        RuleCase{"NeitherCounterNorDoor", {}, {"counter", "door"}, {"KCblueText", "OpenDoor"}},
        RuleCase{"NoFireCharacter", {}, {"PlayerRBoy"}, {"FireController"}},
        RuleCase{"TwoIceCharacters", {{"second ice", {"IceController"}, {}}}, {}, {"object 8 \"second ice\""}},
        RuleCase{"TwoCounters", {{"counter 2", {"KCblueText"}, {}}}, {}, {"object 8 \"counter 2\""}},
        RuleCase{"NoDiamond", {}, {"KimCuong"}, {"KimCuong"}},
        RuleCase{"OnlyAnInactiveDiamond", {{"hidden", {"KimCuong"}, {9, -6}, {}, false}}, {"KimCuong"}, {"KimCuong"}},
        RuleCase{"DiamondBeyondTheCamera", {{"far diamond", {"KimCuong"}, {26.5f, -6}}}, {}, {"\"far diamond\": at (26.5"}},
        RuleCase{"DoorAboveTheCamera", {{"door", {"OpenDoor"}, {20, 0.5f}}}, {"door"}, {"\"door\": at (20"}},
        RuleCase{"NotALevel", {}, {"InputManager", "PlayerRBoy", "KimCuong"}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ef::game
