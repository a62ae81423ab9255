#pragma once
// An orthographic camera looking along +z. Its object's position is the world
// point at the centre of the design canvas; `orthographicSize` is half the
// visible height in world units. Screen points are design pixels, origin top
// left, y down; their z is the depth in front of the camera.
#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "engine/render/draw_list.h"

namespace ef {

class Camera : public Component {
public:
    static constexpr const char* kClassName = "Camera";
    static void describe(ClassBuilder<Camera>& c);

    float orthographicSize = 5;
    Color background{0.08f, 0.09f, 0.13f, 1};

    // The camera on the live object tagged "MainCamera", else the first live
    // camera of the current runtime; null when there is none.
    static Camera* main();

    View view() const;
    Vec3 screenToWorld(Vec3 screen) const;  // z: depth in front of the camera
    Vec3 worldToScreen(Vec3 world) const;   // z of the result: depth in front of the camera
};

}  // namespace ef
