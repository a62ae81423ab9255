#pragma once
// A runtime with a physics world, one physics step per frame, and a component
// that records the reports its object receives.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/physics/body2d.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rect_collider2d.h"
#include "engine/physics/trigger_volume3d.h"

namespace ef::test {

struct ReportLog : Component {
    static constexpr const char* kClassName = "ReportLog";
    struct Entry {
        std::string kind;   // begin, continue, end, enter, stay, leave, enter3d
        std::string other;  // the other object's name
        std::vector<Contact2D> contacts;
        bool enabled = true;
        unsigned long long frame = 0;
    };
    std::vector<Entry> entries;

    void onCollisionBegin(const Collision2D& c) override { add("begin", c); }
    void onCollisionContinue(const Collision2D& c) override { add("continue", c); }
    void onCollisionEnd(const Collision2D& c) override { add("end", c); }
    void onTriggerEnter(Collider2D& other) override { note("enter", other.object()); }
    void onTriggerStay(Collider2D& other) override { note("stay", other.object()); }
    void onTriggerLeave(Collider2D& other) override { note("leave", other.object()); }
    void onTriggerEnter3D(TriggerVolume3D& other) override { note("enter3d", other.object()); }

    int count(const std::string& kind, const std::string& other = {}) const {
        int n = 0;
        for (const auto& e : entries) n += e.kind == kind && (other.empty() || e.other == other);
        return n;
    }
    const Entry* first(const std::string& kind) const {
        for (const auto& e : entries)
            if (e.kind == kind) return &e;
        return nullptr;
    }
    // The kinds in order, each once per run of repeats: "enter stay leave".
    std::string sequence(const std::string& other) const {
        std::string out;
        std::string last;
        for (const auto& e : entries) {
            if (e.other != other || e.kind == last) continue;
            out += (out.empty() ? "" : " ") + e.kind;
            last = e.kind;
        }
        return out;
    }

private:
    void add(const char* kind, const Collision2D& c) {
        entries.push_back({kind, c.otherObject->name(), c.contacts, c.enabled, runtime().time().frameCount()});
    }
    void note(const char* kind, const Object& other) {
        entries.push_back({kind, other.name(), {}, true, runtime().time().frameCount()});
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() : world(runtime.addSystem(std::make_unique<PhysicsWorld>(runtime))) {}

    // One physics step per frame.
    void steps(int n) {
        for (int i = 0; i < n; ++i) runtime.frame(Time::kFixedStep);
    }

    Object& object(const std::string& name, Vec2 position, Transform* parent = nullptr) {
        Object& o = runtime.createObject(name, parent);
        o.transform().setPosition(position);
        return o;
    }
    // A box collider on an object, with a body of `type` unless `withBody` is false.
    Object& box(const std::string& name, Vec2 position, Vec2 size, BodyType type, bool withBody = true) {
        Object& o = object(name, position);
        if (withBody) o.addComponent<Body2D>()->setBodyType(type);
        o.addComponent<RectCollider2D>()->setSize(size);
        return o;
    }
    Object& floor(Vec2 position = {0, 0}, Vec2 size = {20, 1}) { return box("floor", position, size, BodyType::Static, false); }
    ReportLog& log(Object& o) { return *o.addComponent<ReportLog>(); }

    Runtime runtime;
    PhysicsWorld& world;
};

}  // namespace ef::test
