#include <gtest/gtest.h>

#include "engine/core/component.h"
#include "engine/core/component_cast.h"

namespace ef {
namespace {

struct Interface {
    virtual ~Interface() = default;
    int marker = 7;
};
struct Plain : Component {};
struct Derived : Plain {};
// Interface lies after Component inside Mixed, at a non-zero offset.
struct Mixed : Component, Interface {};

// Every answer, first from dynamic_cast and then from the table, matches dynamic_cast.
TEST(ComponentCast, MatchesDynamicCastForBasesMixinsAndMisses) {
    Plain plain;
    Derived derived;
    Mixed mixed;
    Component* all[] = {&plain, &derived, &mixed};
    for (int round = 0; round < 3; ++round) {
        for (Component* c : all) {
            EXPECT_EQ(componentCast<Plain>(c), dynamic_cast<Plain*>(c));
            EXPECT_EQ(componentCast<Derived>(c), dynamic_cast<Derived*>(c));
            EXPECT_EQ(componentCast<Interface>(c), dynamic_cast<Interface*>(c));
            EXPECT_EQ(componentCast<const Interface>(static_cast<const Component*>(c)), dynamic_cast<const Interface*>(c));
        }
    }
    EXPECT_EQ(componentCast<Interface>(static_cast<Component*>(&mixed))->marker, 7);
    EXPECT_EQ(componentCast<Plain>(static_cast<Component*>(nullptr)), nullptr);
}

}  // namespace
}  // namespace ef
