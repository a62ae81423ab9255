/*
 * Walks through the components of a scene's object tree, picks a check by class name and turns
 * each fault found into an error line. The checks write only the fault itself; the caller puts the
 * scene, source and object in front. A further rule needs a check function and a line in checkFor.
 */
#include "game/mechanisms/mechanism_scene_rule.h"

#include <algorithm>
#include <string_view>

#include "engine/core/class_registry.h"
#include "engine/scene/scene_fields.h"
#include "game/mechanisms/controller_rope2.h"
#include "game/mechanisms/gat_can.h"
#include "game/mechanisms/init_bong_bong.h"

namespace ef::game {
namespace {

void checkLever(const SceneFields& f, std::vector<std::string>& faults) {
    if (f.isSet("Rope")) return;
    // Each beam has its own fault, so a lever lacking both gives two lines.
    for (const char* beam : {"tia", "tia2"})
        if (!f.isSet(beam)) faults.push_back(std::string("gatCan without a Rope needs tia and tia2; ") + beam + " is unset");
}

void checkTimedSwitch(const SceneFields& f, std::vector<std::string>& faults) {
    if (f.isSet("deNut") && !f.isSet("timeSlider"))
        faults.push_back("controllerRope2 with deNut set (a timed switch) needs timeSlider");
}

void checkSpawner(const SceneFields& f, std::vector<std::string>& faults) {
    const bool continuous = f.value<bool>("lienTuc");
    // Random mode draws from 0 up to index2 - 1 (index 0 when index2 is below 1).
    const int last = continuous ? f.value<int>("index") : std::max(f.value<int>("index2"), 1) - 1;
    const int points = f.count("pos");
    const std::string mode = continuous ? "continuous mode uses points 0.." : "random mode draws points 0..";
    // Points count from 0, so with 4 points last may be at most 3. Returning here gives one fault
    // for the whole shortage and keeps the loop below inside pos.
    if (last >= points) {
        faults.push_back("InitBongBong: " + mode + std::to_string(last) + ", but pos has " + std::to_string(points) +
                         " points");
        return;
    }
    // A negative index in continuous mode leaves this loop empty and gives no fault, which matches
    // init2: its loop then spawns nothing.
    for (int i = 0; i <= last; ++i)
        if (!f.isSet("pos", i)) faults.push_back("InitBongBong: spawn point pos." + std::to_string(i) + " is unset");
}

using Check = void (*)(const SceneFields&, std::vector<std::string>&);

Check checkFor(std::string_view className) {
    if (className == gatCan::kClassName) return checkLever;
    if (className == controllerRope2::kClassName) return checkTimedSwitch;
    if (className == InitBongBong::kClassName) return checkSpawner;
    return nullptr;
}

}  // namespace

void checkMechanismScene(const SceneEntry& scene, const ObjectTree& tree, std::vector<std::string>& errors) {
    std::vector<std::string> faults;
    for (const ObjectDesc& o : tree.objects)
        for (const ComponentDesc& c : o.components) {
            // A component may have no class, so cls is tested before its name is read.
            const Check check = c.cls ? checkFor(c.cls->name) : nullptr;
            if (!check) continue;
            // The vector is reused between components; without this, earlier faults would be
            // reported again under this object's name.
            faults.clear();
            check(SceneFields(c), faults);
            for (const std::string& fault : faults)
                errors.push_back("scene " + scene.name + " (" + std::to_string(scene.buildIndex) + "): " + tree.source +
                                 ": object " + std::to_string(o.sceneId) + " \"" + o.name + "\": " + fault);
        }
}

}  // namespace ef::game
