#include <gtest/gtest.h>

#include "engine/core/class_registry.h"
#include "engine/scene/content_rules.h"
#include "game/level/level_components.h"
#include "game/level/level_scene_rule.h"

namespace ef::game {
namespace {

struct RuleCase {
    const char* name;
    std::vector<const char*> components;
    std::vector<std::string> faults;  // the class each error line names
};

class LevelSceneRuleTest : public ::testing::TestWithParam<RuleCase> {
protected:
    static void SetUpTestSuite() { registerLevelComponents(); }
};

// Run through the rules the content check runs.
TEST_P(LevelSceneRuleTest, LevelScenesNeedACounterAndADoor) {
    ObjectTree tree;
    for (const char* cls : GetParam().components) {
        ObjectDesc o;
        o.components.push_back({ClassRegistry::global().find(cls), {}});
        tree.objects.push_back(o);
    }
    std::vector<std::string> errors;
    for (const SceneRule& rule : sceneRules()) rule({5, "easy-04", "scenes/easy-04.tmj"}, tree, errors);
    ASSERT_EQ(errors.size(), GetParam().faults.size());
    for (std::size_t i = 0; i < errors.size(); ++i) {
        EXPECT_NE(errors[i].find("scene easy-04 (5)"), std::string::npos) << errors[i];
        EXPECT_NE(errors[i].find(GetParam().faults[i]), std::string::npos) << errors[i];
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, LevelSceneRuleTest,
    ::testing::Values(RuleCase{"CompleteLevel", {"InputManager", "KCblueText", "OpenDoor"}, {}},
                      RuleCase{"NoCounter", {"InputManager", "OpenDoor"}, {"KCblueText"}},
                      RuleCase{"NeitherCounterNorDoor", {"InputManager"}, {"KCblueText", "OpenDoor"}},
                      RuleCase{"NotALevel", {"KCblueText"}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ef::game
