/*
 * Supplies components whose members the scene tests fill from JSON, write back, copy and export.
 * Each describe() ties a text name to a member or method, and those names are the keys that scene
 * files and bindings use. Target counts the calls it gets, which lets a test see that a binding
 * held by Probe has fired.
 */
#pragma once
// Components with a field of every kind, for loading and copying scenes.
#include <string>
#include <vector>

#include "engine/core/runtime.h"

namespace ef::test {
enum class Mode { Easy, Normal, Hard };
}  // namespace ef::test

// The names stand in the order of the enumerators, so Hard, value 2, has its name at index 2.
template <>
struct ef::EnumNames<ef::test::Mode> {
    static constexpr const char* kName = "Mode";
    static constexpr std::array kValues{"Easy", "Normal", "Hard"};
};

namespace ef::test {

struct Target : Component {
    static constexpr const char* kClassName = "Target";
    int hits = 0;
    int pings = 0;
    std::string lastText;
    void hit(int n) { hits += n; }
    void ping() { ++pings; }
    void say(const std::string& text) { lastText = text; }
    // A coroutine without a suspension point: once started, it runs to its end in one go.
    Sequence pulse() {
        ++pings;
        co_return;
    }
    static void describe(ClassBuilder<Target>& c) {
        c.field("hits", &Target::hits).method("hit", &Target::hit).method("ping", &Target::ping)
            .method("say", &Target::say).sequence("pulse", &Target::pulse);
    }
};

// Adds no describe() of its own; lookup finds the one inherited from Target.
struct SpecialTarget : Target {
    static constexpr const char* kClassName = "SpecialTarget";
};

// Tests compare against these defaults, for example count 3 and numbers {1, 2}, so changing one
// breaks them.
struct Probe : Component {
    static constexpr const char* kClassName = "Probe";
    bool flag = false;
    int count = 3;
    float speed = 1.5f;
    std::string label = "probe";
    Vec2 v{1, 2};
    Vec3 w;
    Color tint;
    Mode mode = Mode::Normal;
    ObjectRef other;
    Ref<Target> target;
    TemplateRef prefab;
    LookRef look;
    Binding onClick;
    std::vector<int> numbers{1, 2};
    std::vector<ObjectRef> refs;
    std::vector<Binding> bindings;
    static void describe(ClassBuilder<Probe>& c) {
        c.field("flag", &Probe::flag).field("count", &Probe::count).field("speed", &Probe::speed)
            .field("label", &Probe::label).field("v", &Probe::v).field("w", &Probe::w).field("tint", &Probe::tint)
            .field("mode", &Probe::mode).field("other", &Probe::other).field("target", &Probe::target)
            .field("prefab", &Probe::prefab).field("look", &Probe::look).field("onClick", &Probe::onClick)
            .field("numbers", &Probe::numbers).field("refs", &Probe::refs).field("bindings", &Probe::bindings);
    }
};

struct Spawn : Component {
    static constexpr const char* kClassName = "Spawn";
    TemplateRef again;
    static void describe(ClassBuilder<Spawn>& c) { c.field("again", &Spawn::again); }
};

// Inline, as several test files include this header.
inline void registerSceneTestComponents(ClassRegistry& registry) {
    registry.ensure<Target>();
    registry.ensure<SpecialTarget>();
    registry.ensure<Probe>();
    registry.ensure<Spawn>();
}

}  // namespace ef::test
