#include "game/mechanisms/mechanism_scene_rule.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include "engine/core/class_registry.h"
#include "engine/scene/value_normalizer.h"
#include "game/mechanisms/controller_rope2.h"
#include "game/mechanisms/gat_can.h"
#include "game/mechanisms/init_bong_bong.h"

namespace ef::game {
namespace {

// A component as a scene sets it: plain values over the class defaults, and
// references as the ids the scene gives them (0: unset).
class SceneFields {
public:
    explicit SceneFields(const ComponentDesc& desc) : desc_(desc), defaults_(desc.cls->create()) {}

    template <class F>
    F value(std::string_view field) const {
        const FieldInfo& f = *desc_.cls->findField(field);
        F out = *static_cast<const F*>(f.address(*defaults_));
        if (const nlohmann::json* v = member(field)) readPlainValue(*f.type, *v, &out);
        return out;
    }
    bool isSet(std::string_view field) const {
        const nlohmann::json* v = member(field);
        return v && v->is_number_integer() && v->get<int>() != 0;
    }
    // Arrays of references: the number of elements and whether element i is set.
    int count(std::string_view field) const {
        const nlohmann::json* v = member(field);
        return v && v->contains("count") ? (*v)["count"].get<int>() : 0;
    }
    bool isSet(std::string_view field, int i) const {
        const nlohmann::json* v = member(field);
        if (!v || i >= count(field)) return false;
        auto e = v->find(std::to_string(i));
        return e != v->end() && e->is_number_integer() && e->get<int>() != 0;
    }

private:
    const nlohmann::json* member(std::string_view field) const {
        auto it = desc_.members.find(std::string(field));
        return it == desc_.members.end() ? nullptr : &*it;
    }
    const ComponentDesc& desc_;
    std::unique_ptr<Component> defaults_;
};

void checkLever(const SceneFields& f, std::vector<std::string>& faults) {
    if (f.isSet("Rope")) return;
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
    if (last >= points) {
        faults.push_back("InitBongBong: " + mode + std::to_string(last) + ", but pos has " + std::to_string(points) +
                         " points");
        return;
    }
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
            const Check check = c.cls ? checkFor(c.cls->name) : nullptr;
            if (!check) continue;
            faults.clear();
            check(SceneFields(c), faults);
            for (const std::string& fault : faults)
                errors.push_back("scene " + scene.name + " (" + std::to_string(scene.buildIndex) + "): " + tree.source +
                                 ": object " + std::to_string(o.sceneId) + " \"" + o.name + "\": " + fault);
        }
}

}  // namespace ef::game
