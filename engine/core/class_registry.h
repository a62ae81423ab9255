#pragma once
// Per-class registries: which fields a component class exposes to scene files
// and which methods can be called by name (bindings, animation events, delayed
// calls, sequences started by name).
//
//   class Door : public ef::Component {
//   public:
//       static constexpr const char* kClassName = "OpenDoor";
//       static void describe(ef::ClassBuilder<Door>& c) {
//           c.field("speed", &Door::speed).method("Open", &Door::open);
//       }
//   };
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_type.h"
#include "engine/core/method_arg.h"

namespace ef {

struct FieldInfo {
    std::string name;
    const FieldType* type = nullptr;
    std::function<void*(Component&)> address;
};

struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component&, const MethodArg&)> call;    // plain methods
    std::function<Sequence(Component&)> sequence;                // sequences
    bool isSequence() const { return static_cast<bool>(sequence); }
};

// The frame hooks T overrides, a bit per FrameHook. A hook counts as overridden
// unless T provably inherits Component's own (an override that cannot be named
// from here, being private, counts as overridden).
template <class T>
constexpr unsigned frameHooksOf() {
    using Plain = void (Component::*)();
    constexpr bool frame = requires { requires std::is_same_v<decltype(&T::onFrame), Plain>; };
    constexpr bool late = requires { requires std::is_same_v<decltype(&T::onLateFrame), Plain>; };
    constexpr bool step = requires { requires std::is_same_v<decltype(&T::onPhysicsStep), Plain>; };
    return (frame ? 0u : 1u << static_cast<unsigned>(FrameHook::Frame)) |
           (late ? 0u : 1u << static_cast<unsigned>(FrameHook::LateFrame)) |
           (step ? 0u : 1u << static_cast<unsigned>(FrameHook::PhysicsStep));
}

class ClassInfo {
public:
    std::string name;
    std::type_index type{typeid(void)};
    unsigned frameHooks = ~0u;  // bit per FrameHook the class overrides
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

    const FieldInfo* findField(std::string_view n) const;
    const MethodInfo* findMethod(std::string_view n) const;
};

template <class T>
class ClassBuilder {
public:
    explicit ClassBuilder(ClassInfo& info) : info_(info) {}

    template <class F>
    ClassBuilder& field(std::string name, F T::*member) {
        info_.fields.push_back({std::move(name), &fieldTypeOf<F>(),
                                [member](Component& c) -> void* { return &(static_cast<T&>(c).*member); }});
        return *this;
    }
    // Class-wide (static) values exposed as fields are not supported: scene data is per object.

    ClassBuilder& method(std::string name, void (T::*fn)()) {
        info_.methods.push_back({std::move(name), ArgKind::None,
                                 [fn](Component& c, const MethodArg&) { (static_cast<T&>(c).*fn)(); }, {}});
        return *this;
    }
    ClassBuilder& method(std::string name, void (T::*fn)(bool)) { return withArg<bool>(std::move(name), ArgKind::Bool, fn); }
    ClassBuilder& method(std::string name, void (T::*fn)(int)) { return withArg<int>(std::move(name), ArgKind::Int, fn); }
    ClassBuilder& method(std::string name, void (T::*fn)(float)) { return withArg<float>(std::move(name), ArgKind::Float, fn); }
    ClassBuilder& method(std::string name, void (T::*fn)(std::string)) {
        return withArg<std::string>(std::move(name), ArgKind::String, fn);
    }
    ClassBuilder& method(std::string name, void (T::*fn)(const std::string&)) {
        return withArg<std::string>(std::move(name), ArgKind::String, fn);
    }
    ClassBuilder& sequence(std::string name, Sequence (T::*fn)()) {
        info_.methods.push_back({std::move(name), ArgKind::None, {},
                                 [fn](Component& c) { return (static_cast<T&>(c).*fn)(); }});
        return *this;
    }

private:
    template <class A, class Fn>
    ClassBuilder& withArg(std::string name, ArgKind kind, Fn fn) {
        info_.methods.push_back({std::move(name), kind,
                                 [fn](Component& c, const MethodArg& a) {
                                     const A* v = std::get_if<A>(&a);
                                     (static_cast<T&>(c).*fn)(v ? *v : A{});
                                 },
                                 {}});
        return *this;
    }
    ClassInfo& info_;
};

template <class T>
concept Describable = requires(ClassBuilder<T>& b) { T::describe(b); };

class ClassRegistry {
public:
    static ClassRegistry& global();

    // Registers T once (name from T::kClassName, fields and methods from
    // T::describe when present) and returns its class information.
    template <class T>
    const ClassInfo& ensure() {
        if (const ClassInfo* found = find(std::type_index(typeid(T)))) return *found;
        auto info = std::make_unique<ClassInfo>();
        info->name = T::kClassName;
        info->type = std::type_index(typeid(T));
        info->create = [] { return std::make_unique<T>(); };
        info->frameHooks = frameHooksOf<T>();
        if constexpr (Describable<T>) {
            ClassBuilder<T> builder(*info);
            T::describe(builder);
        }
        return add(std::move(info));
    }

    const ClassInfo* find(std::string_view name) const;
    const ClassInfo* find(std::type_index type) const;
    std::vector<const ClassInfo*> all() const;

private:
    const ClassInfo& add(std::unique_ptr<ClassInfo> info);
    std::vector<std::unique_ptr<ClassInfo>> classes_;
    std::unordered_map<std::string, const ClassInfo*> byName_;
    std::unordered_map<std::type_index, const ClassInfo*> byType_;
};

}  // namespace ef

#include "engine/core/object_templates.h"
