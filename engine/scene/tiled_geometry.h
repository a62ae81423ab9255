#pragma once
// Where a Tiled object stands in the world. Tiled measures pixels with y down
// and turns objects clockwise about their top-left corner; the world measures
// units with y up and turns counter-clockwise.
#include <nlohmann/json.hpp>

#include "engine/core/object.h"

namespace ef {

constexpr float kDefaultPixelsPerUnit = 32;

struct Pose {
    Vec2 position;       // world units
    float rotation = 0;  // degrees, counter-clockwise, in (-180, 180]
};

struct PlacedShape {
    Pose pose;  // a rectangle's or ellipse's centre, a point's point, a polygon's origin
    DesignShape shape;
};

// Reads the geometry of an object (x, y, width, height, rotation, ellipse,
// point, polygon). `offset` is the pixel offset of the layers around it.
// Throws FieldError "<attribute>: <problem>" for what has no game meaning.
PlacedShape placeShape(const nlohmann::json& object, Vec2 offset, float pixelsPerUnit);

// `child` in the frame of `parent` (whose scale divides the offset).
Pose relativeTo(const Pose& parent, Vec2 parentScale, const Pose& child);

float normalizeDegrees(float degrees);

}  // namespace ef
