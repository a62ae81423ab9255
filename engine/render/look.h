#pragma once
// A procedural picture read from a look file (format in docs/content-formats.md):
// base shapes drawn always, plus named frames drawn over them. Coordinates are
// look units: the look spans `size`, centred on the origin, y up.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/content_paths.h"
#include "engine/render/draw_list.h"

namespace ef {

// A bad look file; the message names the file and the place in it.
using LookError = ContentError;

struct LookPaint {
    Color color;
    bool gradient = false;
    Gradient ramp;  // from/to filled in per shape from its bounds
    enum class Direction : std::uint8_t { Down, Up, Left, Right, Radial } direction = Direction::Down;
};

struct LookShape {
    enum class Kind : std::uint8_t { Rect, RoundedRect, Ellipse, Polygon, Capsule, Line, Arc } kind = Kind::Rect;
    Vec2 center;
    Vec2 size;             // rect, rounded rect; ellipse: diameters
    float radius = 0;      // rounded rect corners, capsule, arc
    float rotation = 0;    // degrees about `center` (rect, rounded rect, ellipse)
    std::vector<Vec2> points;  // polygon, line; capsule: the two ends
    float from = 0, to = 0;    // arc angles in degrees
    bool closed = false;       // line
    bool filled = false;
    LookPaint fill;
    float strokeWidth = 0;     // outline or line width; 0: none
    Color stroke;
};

struct LookFrame {
    std::string name;
    std::vector<LookShape> shapes;
};

class Look {
public:
    // Throws LookError naming `source` (the file) and the offending entry.
    static Look parse(const nlohmann::json& doc, std::string_view source);

    Vec2 size() const { return size_; }
    const std::vector<LookShape>& base() const { return base_; }
    const std::vector<LookFrame>& frames() const { return frames_; }
    // The frame called `name` (empty: "default"); null when there is none.
    const LookFrame* frame(std::string_view name) const;
    bool hasFrame(std::string_view name) const { return frame(name) != nullptr; }

    // Draws the base shapes and frame `frameName` through `toTarget` (look
    // units to the list's space). Sets the list's transform and gradient.
    void draw(DrawList& list, const Affine2& toTarget, std::string_view frameName) const;

private:
    Vec2 size_{1, 1};
    std::vector<LookShape> base_;
    std::vector<LookFrame> frames_;
};

}  // namespace ef
