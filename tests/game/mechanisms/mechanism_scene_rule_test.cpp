// The mechanisms' content rule on placed templates, and the shipped levels.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include "engine/core/class_registry.h"
#include "engine/core/runtime.h"
#include "engine/scene/content_rules.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_manager.h"
#include "game/all_components.h"
#include "game/mechanisms/mechanism_scene_rule.h"
#include "game/scene_numbers.h"

namespace ef::game {
namespace {

// Checks the content rule for mechanisms in two ways. Parameterised cases place one template in a
// tiny map, override members of one component and run the registered scene rules on the result,
// which must give no error or exactly one that names the object and the fault. A separate test
// walks the content folder's scene list, applies checkMechanismScene to the levels from the easy
// to the last index, and tallies the component classes they use. Both read scenes through the
// fixture's loader once the component classes are registered.
struct PlacedCase {
    const char* name;
    const char* tmpl;       // under templates/mechanisms/
    const char* component;  // the instance's overrides of this component
    const char* members;    // JSON
    const char* fault;      // empty: the scene passes
};

class MechanismRuleTest : public ::testing::TestWithParam<PlacedCase> {
protected:
    // Runs for the parameterised suite and again for the plain TEST_F suite on the same fixture,
    // so registration has to bear being repeated in one process.
    static void SetUpTestSuite() { registerAllComponents(); }

    // A scene with the template placed as object 1 "placed" and two plain points (2, 3).
    std::shared_ptr<const ObjectTree> sceneWith(const PlacedCase& p) {
        // The component name goes in twice, as property name and as property type, and members is
        // pasted in unquoted, so it must be valid JSON itself. Ids 2 and 3 are there for the cases
        // to refer to, as in {"tia": 2, "tia2": 3}, while 0 stands for an unset reference.
        const std::string text = std::string(R"({"type": "map", "properties": [{"name": "formatVersion", "type": "int", "value": 1}],
          "layers": [{"id": 1, "name": "level", "type": "objectgroup", "objects": [
            {"id": 1, "name": "placed", "template": "../templates/mechanisms/)") + p.tmpl + R"(", "x": 64, "y": 64,
             "properties": [{"name": ")" + p.component + R"(", "type": "class", "propertytype": ")" + p.component +
                                 R"(", "value": )" + p.members + R"(}]},
            {"id": 2, "name": "a", "point": true, "x": 0, "y": 0},
            {"id": 3, "name": "b", "point": true, "x": 0, "y": 32}]}]})";
        return loader.loadSceneText("scenes/rule-case.tmj", text);
    }

    SceneLoader loader{EF_CONTENT_DIR};
};

TEST_P(MechanismRuleTest, NamesTheObjectThatBreaksIt) {
    const PlacedCase& p = GetParam();
    std::vector<std::string> errors;
    // The registered rules all run, so the small map must satisfy the others too for the error
    // counts below to hold.
    for (const SceneRule& rule : sceneRules()) rule({7, "case", "scenes/rule-case.tmj"}, *sceneWith(p), errors);
    if (std::string(p.fault).empty()) {
        EXPECT_TRUE(errors.empty()) << errors.front();
        return;
    }
    // Leaves the test unless there is exactly one error, since the next lines index errors[0].
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("scene case (7): scenes/rule-case.tmj: object 1 \"placed\": "), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(p.fault), std::string::npos) << errors[0];
}

// Members not overridden keep the template's values. The continuous bound is inclusive and the
// random one exclusive: index 4 uses points 0..4, as does index2 5, and both need five points.
// With index2 2 the draw covers points 0 and 1, so clearing pos.2 passes there but fails with the
// template's own index2.
INSTANTIATE_TEST_SUITE_P(
    Placed, MechanismRuleTest,
    ::testing::Values(
        PlacedCase{"LeverWithOneBeam", "lever.tj", "gatCan", R"({"tia": 2})", "tia2 is unset"},
        PlacedCase{"LeverWithTwoBeams", "lever.tj", "gatCan", R"({"tia": 2, "tia2": 3})", ""},
        PlacedCase{"LeverWithALiftNeedsNoBeams", "lever_weighted.tj", "gatCan", R"({"Rope": 2, "pos1": 2, "pos2": 3})", ""},
        PlacedCase{"TimedSwitchWithoutSlider", "timed_switch.tj", "controllerRope2", R"({"timeSlider": 0})",
                   "needs timeSlider"},
        PlacedCase{"SwitchWithoutDeNutNeedsNoSlider", "pressure_switch_own.tj", "controllerRope2", R"({"Rope": 2})", ""},
        PlacedCase{"ContinuousPastThePoints", "bubble_spawner.tj", "InitBongBong", R"({"lienTuc": true, "index": 4})",
                   "continuous mode uses points 0..4, but pos has 4 points"},
        PlacedCase{"ContinuousBelowZeroMakesNone", "bubble_spawner.tj", "InitBongBong", R"({"lienTuc": true, "index": -1})", ""},
        PlacedCase{"RandomPastThePoints", "bubble_spawner.tj", "InitBongBong", R"({"index2": 5})",
                   "random mode draws points 0..4, but pos has 4 points"},
        PlacedCase{"RandomAsShipped", "bubble_spawner.tj", "InitBongBong", R"({})", ""},
        PlacedCase{"UsedPointUnset", "bubble_spawner.tj", "InitBongBong", R"({"pos": {"2": 0}})", "pos.2 is unset"},
        PlacedCase{"UnusedPointUnset", "bubble_spawner.tj", "InitBongBong", R"({"index2": 2, "pos": {"2": 0}})", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The classes a tree uses, with those of the templates its fields make.
void collectClasses(SceneLoader& loader, const ObjectTree& tree, std::set<std::string>& out) {
    for (const ObjectDesc& o : tree.objects)
        for (const ComponentDesc& c : o.components) {
            out.insert(c.cls->name);
            for (const FieldInfo& f : c.cls->fields) {
                // A member that is absent or holds an empty path makes no template. The recursion
                // relies on templates not leading back to themselves.
                auto it = c.members.find(f.name);
                if (f.type->kind == FieldKind::Template && it != c.members.end() && !it->get<std::string>().empty())
                    collectClasses(loader, *loader.loadTemplate(it->get<std::string>()), out);
            }
        }
}

// Every shipped level passes the rule, and each series uses every mechanism in
// at least three of its levels.
TEST_F(MechanismRuleTest, ShippedLevelsPassAndEachSeriesUsesEveryMechanismThrice) {
    Runtime runtime;
    SceneManager& scenes = runtime.scenes();
    scenes.loadSceneList(EF_CONTENT_DIR);
    std::map<std::string, std::map<std::string, int>> uses;  // series, class: levels
    for (const SceneEntry& e : scenes.entries()) {
        if (e.buildIndex < scenes::kEasyFirstIndex || e.buildIndex > scenes::kLastLevelIndex) continue;
        auto tree = loader.loadScene(e.file);
        std::vector<std::string> errors;
        checkMechanismScene({e.buildIndex, e.name, e.file}, *tree, errors);
        EXPECT_TRUE(errors.empty()) << errors.front();
        std::set<std::string> used;
        collectClasses(loader, *tree, used);
        const char* series = e.buildIndex < scenes::kNormalFirstIndex ? "easy" : "normal";
        // The set holds a class once per level, so three levers in one level add 1 here, not 3.
        for (const std::string& cls : used) ++uses[series][cls];
    }
    // Indexing the map gives 0 for a class that no level uses, so it fails the check with its name
    // in the message.
    for (const char* series : {"easy", "normal"})
        for (const char* cls : {"gatCan", "controllerRope", "controllerRope2", "ControllRope3", "tiaLaze", "aroundMe",
                                "InitBongBong", "nemTuyet", "boxBienMat", "phanLuc"})
            EXPECT_GE(uses[series][cls], 3) << series << " levels using " << cls;
}

}  // namespace
}  // namespace ef::game
