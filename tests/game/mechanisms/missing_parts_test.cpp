// Mechanisms that a scene leaves without the parts they need skip them and warn once.
#include <gtest/gtest.h>

#include "engine/render/line_renderer.h"
#include "game/mechanisms/around_me.h"
#include "game/mechanisms/controller_rope.h"
#include "game/mechanisms/controller_rope2.h"
#include "game/mechanisms/gat_can.h"
#include "game/mechanisms/init_bong_bong.h"
#include "game/mechanisms/nem_tuyet.h"
#include "game/mechanisms/tia_laze.h"
#include "tests/game/mechanisms/mechanism_fixture.h"

namespace ef::game::test {
namespace {

// Puts eight mechanisms, each short of a part or a point, into one runtime and lets them run for
// two seconds. Afterwards the parts that are present must still have done their work, and each
// mechanism must have logged exactly one warning. The object names double as search keys in the
// log, so none may be contained in another.
TEST_F(MechanismTest, MissingPartsAreSkippedWithOneWarningEach) {
    Object& beam = runtime.createObject("beam");
    auto* leverWithOneBeam = runtime.createObject("lever without tia2").addComponent<gatCan>();
    leverWithOneBeam->tia = &beam;
    // A counter-clockwise tilt turns beams off, so the beam, active when created, shows by going
    // inactive that it was switched without its partner.
    leverWithOneBeam->object().transform().setRotation(Quat::fromEulerZ(20));
    auto* leverWithoutMarker = runtime.createObject("lever without pos2").addComponent<gatCan>();
    leverWithoutMarker->Rope = &platform("lift", {0, 5, 0});
    leverWithoutMarker->pos1 = &marker("pos1", {0, 6, 0});
    auto* timed = runtime.createObject("timed switch without slider").addComponent<controllerRope2>();
    // Setting deNut, here to the switch's own object, selects the timed mode, which needs the
    // slider left unset.
    timed->deNut = &timed->object();
    auto* bare = runtime.createObject("switch without lift").addComponent<controllerRope>();
    bare->nutbam = &marker("knob", {0, 0, 0});
    runtime.createObject("laser without line").addComponent<tiaLaze>()->pos1 = &marker("p", {1, 0, 0});
    runtime.createObject("patrol without pos2").addComponent<aroundMe>()->pos1 = &marker("end", {3, 0, 0});
    auto* spawner = runtime.createObject("spawner short of points").addComponent<InitBongBong>();
    spawner->lienTuc = true;
    // Continuous mode with index 1 uses points 0 and 1, but pos receives one point below.
    spawner->index = 1;
    spawner->timeXuathien = 0.2f;
    spawner->bongBong = oneObject("bubble");
    spawner->pos.push_back(&marker("point", {0, 0, 0}));
    runtime.createObject("thrower without snow").addComponent<nemTuyet>();
    frames(120);

    EXPECT_FALSE(beam.activeSelf()) << "the beam there is, is switched";
    EXPECT_EQ(y(leverWithoutMarker->Rope), 5) << "the lift stays";
    EXPECT_EQ(count("bubble"), 9) << "point 0 keeps spawning";
    for (const char* name : {"lever without tia2", "lever without pos2", "timed switch without slider",
                             "switch without lift", "laser without line", "patrol without pos2",
                             "spawner short of points", "thrower without snow"}) {
        int warnings = 0;
        for (const auto& line : logs.lines())
            warnings += line.level == log::Level::Warning && line.message.find(name) != std::string::npos;
        // A warning repeated each frame would give a count near 120, and a silent skip would give
        // 0.
        EXPECT_EQ(warnings, 1) << name;
    }
}

}  // namespace
}  // namespace ef::game::test
