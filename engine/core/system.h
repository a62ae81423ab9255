#pragma once
// A runtime module with its own slot in the frame (physics, UI, animation,
// audio, drawing). See Runtime::frame for the order.

namespace ef {

class Runtime;
struct ObjectTree;

class System {
public:
    virtual ~System() = default;
    virtual void processInput() {}          // after input, before the frame's hooks
    virtual void physicsStep(float dt) {}   // after the physics hooks of one step
    virtual void animate(float dt) {}       // after the late hooks
    virtual void draw() {}                  // after animation
    virtual void sceneLoaded(const ObjectTree& scene) {}  // settings of the new scene
};

}  // namespace ef
