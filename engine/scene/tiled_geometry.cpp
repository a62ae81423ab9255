/*
 * Converts the geometry of Tiled objects from pixels with y down to world units with y up, and
 * expresses one world pose in the frame of another. placeShape does its sums in pixels, including
 * the layer offset and the turn about the corner, and flips y and divides by the scale at the end.
 * relativeTo works on the resulting world poses alone. The pixels per unit must not be 0, as they
 * are divided by without a test.
 */
#include "engine/scene/tiled_geometry.h"

#include <cmath>

#include "engine/core/class_registry.h"
#include "engine/scene/scene_error.h"

namespace ef {
namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;

float number(const nlohmann::json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end()) return 0;
    if (!it->is_number()) throw FieldError(std::string(key) + ": expected a number, got " + describeValue(*it));
    const double v = it->get<double>();
    if (!std::isfinite(v) || std::fabs(v) > 1e9) throw FieldError(std::string(key) + ": number out of range");
    return static_cast<float>(v);
}

bool flag(const nlohmann::json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end()) return false;
    if (!it->is_boolean()) throw FieldError(std::string(key) + ": expected a bool, got " + describeValue(*it));
    return it->get<bool>();
}

Vec2 rotate(Vec2 v, float degrees) {
    const float c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

std::vector<Vec2> polygonPoints(const nlohmann::json& points, float ppu) {
    if (!points.is_array()) throw FieldError("polygon: expected an array of points");
    if (points.size() < 3) throw FieldError("polygon: needs at least 3 points");
    std::vector<Vec2> out;
    out.reserve(points.size());
    for (const auto& p : points) {
        if (!p.is_object()) throw FieldError("polygon: expected points {x, y}");
        // Points are relative to the object's own x and y, so flipping y is enough: at 32 pixels
        // per unit (64, 32) becomes (2, -1).
        out.push_back(Vec2{number(p, "x"), -number(p, "y")} / ppu);
    }
    return out;
}
}  // namespace

float normalizeDegrees(float degrees) {
    // fmod keeps the sign and leaves a value between -360 and 360, so one correction is enough:
    // 270 becomes -90, and -180 becomes 180.
    float d = std::fmod(degrees, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

PlacedShape placeShape(const nlohmann::json& object, Vec2 offset, float ppu) {
    for (const char* unsupported : {"gid", "text", "polyline"})
        if (object.contains(unsupported))
            throw FieldError(std::string(unsupported) + ": only rectangles, ellipses, points and polygons make objects");
    const Vec2 origin = Vec2{number(object, "x"), number(object, "y")} + offset;
    const float clockwise = number(object, "rotation");
    PlacedShape out;
    out.pose.rotation = normalizeDegrees(-clockwise);
    Vec2 topLeftOrPoint = origin;
    if (flag(object, "point")) {
        out.shape.kind = DesignShape::Kind::Point;
    } else if (auto poly = object.find("polygon"); poly != object.end()) {
        out.shape.kind = DesignShape::Kind::Polygon;
        out.shape.points = polygonPoints(*poly, ppu);
    } else {
        // An object at (64, 32), 64 wide and 32 high, turned 90 degrees clockwise: half the size,
        // (32, 16), turns into (-16, 32), so the centre is (48, 64) and, at 32 pixels per unit,
        // (1.5, -2).
        const Vec2 size{number(object, "width"), number(object, "height")};
        if (size.x < 0 || size.y < 0) throw FieldError("width: negative size");
        out.shape.kind = flag(object, "ellipse") ? DesignShape::Kind::Ellipse : DesignShape::Kind::Rectangle;
        out.shape.size = size / ppu;
        // In y-down pixels a clockwise turn is the usual rotation matrix.
        topLeftOrPoint = origin + rotate(size * 0.5f, clockwise);
    }
    out.pose.position = Vec2{topLeftOrPoint.x, -topLeftOrPoint.y} / ppu;
    return out;
}

// Undoes the parent's position, then its rotation, then its scale. With a parent at (2, 0), turned
// 90 degrees and scaled (2, 1), a child at (2, 4) differs by (0, 4), turns back to (4, 0) and ends
// at (2, 0). A scale of 0 gives 0 on that axis instead of a division by zero.
Pose relativeTo(const Pose& parent, Vec2 parentScale, const Pose& child) {
    Vec2 local = rotate(child.position - parent.position, -parent.rotation);
    local.x = parentScale.x != 0 ? local.x / parentScale.x : 0;
    local.y = parentScale.y != 0 ? local.y / parentScale.y : 0;
    return {local, normalizeDegrees(child.rotation - parent.rotation)};
}

}  // namespace ef
