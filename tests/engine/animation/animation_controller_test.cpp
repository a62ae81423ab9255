/*
 * Checks how a controller is read from JSON: what it rejects, how its errors are worded and how
 * states are looked up. The error cases start from the valid machine of the fixture, break one
 * thing in it and expect a ContentError that names the file and the fault. The other tests load
 * the machine unchanged, or ask for a file that does not exist.
 */
#include <gtest/gtest.h>

#include "engine/core/content_paths.h"
#include "machine_fixture.h"

namespace ef {
namespace {

using nlohmann::json;

// One way to spoil the valid machine. `edit` changes a fresh copy, so cases do not affect each
// other.
struct BadMachine {
    const char* what;
    std::function<void(json&)> edit;
    const char* message;  // part of the error
};

class ControllerErrors : public ::testing::TestWithParam<BadMachine> {};

TEST_P(ControllerErrors, NameTheFileAndThePlace) {
    json j = test::machineJson();
    GetParam().edit(j);
    try {
        AnimationController::fromJson(j, "fixture.json");
        FAIL() << "accepted: " << GetParam().what;
    } catch (const ContentError& e) {
        std::string m = e.what();
        // rfind with position 0 can match only at the start, so the file name must come first; the
        // case's own message may stand anywhere after it.
        EXPECT_EQ(m.rfind("fixture.json: ", 0), 0u) << m;
        EXPECT_NE(m.find(GetParam().message), std::string::npos) << m;
    }
}

// The edits reach into the fixture by index and key, so reordering its layers, states or
// transitions can make a case break something else. Where a message holds a path, it must match
// the edited place: a wrong "to" in the first transition of the first state is reported at
// layers[0].states[0].transitions[0].to.
INSTANTIATE_TEST_SUITE_P(
    Cases, ControllerErrors,
    ::testing::Values(
        BadMachine{"version", [](json& j) { j["version"] = 2; }, "unsupported version"},
        BadMachine{"unknown target", [](json& j) { j["layers"][0]["states"][0]["transitions"][0]["to"] = "Rn"; },
                   "layers[0].states[0].transitions[0].to: unknown state \"Rn\""},
        BadMachine{"unknown parameter", [](json& j) { j["layers"][0]["anyState"][0]["when"][0]["param"] = "dead"; },
                   "layers[0].anyState[0].when[0].param: unknown parameter"},
        BadMachine{"never-ending transition", [](json& j) { j["layers"][0]["states"][0]["transitions"][0].erase("when"); },
                   "needs conditions"},
        BadMachine{"ordered bool", [](json& j) { j["layers"][0]["states"][0]["transitions"][0]["when"][0]["op"] = ">"; },
                   "a bool compares with == or !="},
        BadMachine{"event past the end", [](json& j) { j["clips"]["die"]["events"][0]["time"] = 1.5; },
                   "clips.die.events[0].time: outside the clip"},
        BadMachine{"keys out of order",
                   [](json& j) {
                       // Both times are set so that the order is wrong whatever the fixture holds:
                       // 0.3 comes before 0.2, and the error names the later key, keys[1].
                       j["clips"]["run"]["tracks"]["alpha"]["keys"][0]["time"] = 0.3;
                       j["clips"]["run"]["tracks"]["alpha"]["keys"][1]["time"] = 0.2;
                   },
                   "clips.run.tracks.alpha.keys[1].time: keys must be in time order"},
        BadMachine{"unknown clip", [](json& j) { j["layers"][1]["states"][1]["clip"] = "nope"; }, "unknown clip \"nope\""},
        BadMachine{"typo in a key", [](json& j) { j["clips"]["idle"]["lop"] = true; }, "unknown key \"lop\""},
        BadMachine{"duplicate state", [](json& j) { j["layers"][0]["states"][1]["name"] = "Idle"; }, "duplicate state"},
        BadMachine{"zero length", [](json& j) { j["clips"]["idle"]["length"] = 0; }, "at least 0.001"}));

TEST(AnimationController, StatesHaveFullNamesAndResolveEitherWay) {
    auto m = test::machine();
    const AnimationLayer& base = m->layers[0];
    EXPECT_EQ(base.states[1].fullName, "Base Layer.Run");
    EXPECT_EQ(base.findState("Run"), 1);
    EXPECT_EQ(base.findState("Base Layer.Run"), 1);
    // The layer prefix has to match as well: Run exists in this layer, but not under the name
    // Overlay.
    EXPECT_EQ(base.findState("Overlay.Run"), -1);
    EXPECT_EQ(m->layers[1].defaultState, 0);  // first state when "default" is absent
}

TEST(AnimationController, MissingFileNamesIt) {
    try {
        AnimationController::load("animations/does_not_exist.json");
        FAIL();
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("animations/does_not_exist.json"), std::string::npos);
    }
}

}  // namespace
}  // namespace ef
