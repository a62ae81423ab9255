#pragma once
// A promoted app of a cross-promotion panel: an object of the scene carrying
// one of these components, one class per panel kind (Obj: vertical list,
// Obj1: horizontal list, Obj2: single panel).
#include <string>

#include "engine/core/component.h"

namespace ef::game {

class PromotedApp : public Component {
public:
    std::string _package;  // package identifier
    LookRef _sprite;       // icon

protected:
    template <class T>
    static void describeEntry(ClassBuilder<T>& c) {
        c.field("_package", static_cast<std::string T::*>(&PromotedApp::_package))
            .field("_sprite", static_cast<LookRef T::*>(&PromotedApp::_sprite));
    }
};

class Obj : public PromotedApp {
public:
    static constexpr const char* kClassName = "Obj";
    static void describe(ClassBuilder<Obj>& c) { describeEntry(c); }
};

class Obj1 : public PromotedApp {
public:
    static constexpr const char* kClassName = "Obj1";
    static void describe(ClassBuilder<Obj1>& c) { describeEntry(c); }
};

class Obj2 : public PromotedApp {
public:
    static constexpr const char* kClassName = "Obj2";
    static void describe(ClassBuilder<Obj2>& c) { describeEntry(c); }
};

}  // namespace ef::game
