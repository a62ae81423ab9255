#pragma once
// Level pieces for mechanism tests, on the level-play test runtime (physics,
// audio, animation, user interface; 1/60 s frames): markers, boxes, lifts and
// the mechanisms' templates from the content folder.
#include <string>

#include "engine/scene/object_tree.h"
#include "tests/game/scenarios/level_fixture.h"

namespace ef::game::test {

class MechanismTest : public LevelTest {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    // A point marker, optionally under a parent (at `at` in world space).
    Object& marker(const std::string& name, Vec3 at, Object* parent = nullptr) {
        Object& o = runtime.createObject(name, parent ? &parent->transform() : nullptr);
        o.transform().setPosition(at);
        return o;
    }
    // A dynamic square of side `size` centred at (x, y).
    Object& crate(float x, float y, const char* tag = tags::kBox, float size = 0.8f) {
        Object& o = runtime.createObject(tag);
        o.setTag(tag);
        o.transform().setPosition({x, y, 0});
        o.addComponent<Body2D>()->setFixedRotation(true);
        o.addComponent<RectCollider2D>()->setSize({size, size});
        return o;
    }
    // A kinematic platform 2 x 0.3 at `at` (what a lift is).
    Object& platform(const std::string& name, Vec3 at) {
        Object& o = runtime.createObject(name);
        o.transform().setPosition(at);
        o.addComponent<Body2D>()->setBodyType(BodyType::Kinematic);
        o.addComponent<RectCollider2D>()->setSize({2, 0.3f});
        return o;
    }
    static float y(const ObjectRef& o) { return o->transform().position().y; }
    static float x(const ObjectRef& o) { return o->transform().position().x; }

    // A one-object template made in code: `components` with their scene members.
    static TemplateRef oneObject(const std::string& name, std::vector<ComponentDesc> components = {}) {
        auto tree = std::make_shared<ObjectTree>();
        ObjectDesc d;
        d.sceneId = 1;
        d.name = name;
        d.tag = name;
        d.components = std::move(components);
        tree->objects.push_back(std::move(d));
        return TemplateRef{name + ".tj", tree};
    }
    template <class T>
    static ComponentDesc with(nlohmann::json members = nlohmann::json::object()) {
        return {&ClassRegistry::global().ensure<T>(), std::move(members)};
    }
    int count(const char* tag) const { return static_cast<int>(runtime.findAllWithTag(tag).size()); }
};

}  // namespace ef::game::test
