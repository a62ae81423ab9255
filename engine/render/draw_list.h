#pragma once
// One frame's drawing: coloured triangles and text runs, each in world space
// (through the view of the camera) or screen space (design pixels, origin top
// left, y down). Lines, outlines, rects, circles and the like are expanded to
// triangles on submission, so a backend only draws triangles and text.
//
// Commands are drawn world space first, then screen space; within a space by
// (layer, order), then by submission. Consecutive submissions with the same
// sort key and clip share one command. Buffers keep their capacity across
// frames: after warm-up, building a frame allocates nothing.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/rect.h"

namespace ef {

// The fixed design canvas, letterboxed into the window.
inline constexpr float kDesignWidth = 1280;
inline constexpr float kDesignHeight = 720;

// Component-wise product (tinting) and linear mix of colours.
constexpr Color modulate(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
constexpr Color mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

enum class DrawSpace : std::uint8_t { World, Screen };
enum class FontKind : std::uint8_t { Latin, Cjk };
enum class HAlign : std::uint8_t { Left, Center, Right };
enum class VAlign : std::uint8_t { Top, Middle, Bottom };

// Which font a string needs: Cjk when it holds any CJK ideograph, kana,
// hangul or full-width punctuation, else Latin.
FontKind fontFor(std::string_view utf8);

// Where and in which order a submission is drawn.
struct SortKey {
    DrawSpace space = DrawSpace::World;
    int layer = 0;  // sorting layer
    int order = 0;  // order within the layer
    constexpr bool operator==(const SortKey&) const = default;
};

// 2D affine map applied to submitted points: p' = (a·x + c·y + tx, b·x + d·y + ty).
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    static Affine2 translation(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    // Scale, then rotation (degrees, counter-clockwise for y up), then translation.
    static Affine2 trs(Vec2 t, float degrees, Vec2 scale);
    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Affine2 operator*(const Affine2& o) const;  // this after o
};

// A colour ramp over submitted points, in their coordinates before the
// transform: Linear runs from `from` (start) to `to` (end); Radial from the
// centre `from` (start) to the distance |to - from| (end). Clamped outside.
struct Gradient {
    enum class Kind : std::uint8_t { Linear, Radial } kind = Kind::Linear;
    Vec2 from, to;
    Color start, end;
    Color at(Vec2 p) const;
};

struct Vertex {
    Vec2 position;
    Color color;
};

struct TextRun {
    std::uint32_t firstChar = 0, charCount = 0;  // into DrawList::chars()
    FontKind font = FontKind::Latin;
    float pixelSize = 24;  // screen: design pixels; world: world units
    Color color;
    Rect box;              // the text is aligned inside; in the run's space
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool wrap = false;     // wrap at the box width
};

struct DrawCommand {
    enum class Kind : std::uint8_t { Triangles, Text } kind = Kind::Triangles;
    SortKey key;
    std::uint32_t sequence = 0;  // submission order
    std::uint32_t first = 0;     // Triangles: first index into indices(); Text: index into texts()
    std::uint32_t count = 0;     // Triangles: number of indices (3 per triangle)
    std::uint32_t firstVertex = 0, vertexCount = 0;  // Triangles: the vertices its indices use
    bool clipped = false;        // screen space only: clip to `clip`
    Rect clip;
};

// What the camera shows this frame.
struct View {
    Vec2 center;              // world point at the canvas centre
    float halfHeight = 5;     // world units from the centre to the top edge
    Color background{0, 0, 0, 1};
    // Design pixels per world unit.
    float pixelsPerUnit() const { return kDesignHeight * 0.5f / halfHeight; }
    Vec2 worldToScreen(Vec2 world) const;
    Vec2 screenToWorld(Vec2 screen) const;
};

class DrawList {
public:
    // Starts a frame: empties the lists (keeping capacity), resets key,
    // transform, clip, tint and gradient.
    void begin(const View& view);
    const View& view() const { return view_; }

    // State applied to later submissions.
    void setSortKey(SortKey key) { key_ = key; }
    SortKey sortKey() const { return key_; }
    void setTransform(const Affine2& t) { transform_ = t; }
    const Affine2& transform() const { return transform_; }
    void setClip(const Rect& r);  // screen space
    void clearClip() { clipped_ = false; }
    // Multiplied into the colour of every later vertex and text run.
    void setTint(Color c) { tint_ = c; }
    Color tint() const { return tint_; }
    // Multiplied into the colour of later vertices (before the tint).
    void setGradient(const Gradient& g) { gradient_ = g; hasGradient_ = true; }
    void clearGradient() { hasGradient_ = false; }

    // Shapes (points go through the transform).
    void triangle(Vec2 a, Vec2 b, Vec2 c, Color color);
    // Raw triangles: `indices` refer to `vertices` (positions are transformed).
    void triangles(std::span<const Vertex> vertices, std::span<const std::uint16_t> indices);
    void rect(const Rect& r, Color color);
    // Corner colours: top left, top right, bottom right, bottom left, where
    // "top" is the larger y in world space and the smaller y in screen space.
    void rectGradient(const Rect& r, Color tl, Color tr, Color br, Color bl);
    void roundedRect(const Rect& r, float radius, Color color);
    void ellipse(Vec2 center, Vec2 radii, Color color, int segments = 0);  // 0: by size
    void circle(Vec2 center, float radius, Color color, int segments = 0) {
        ellipse(center, {radius, radius}, color, segments);
    }
    // A radial gradient: `inner` at the centre fading to `outer` at the rim.
    void ellipseGradient(Vec2 center, Vec2 radii, Color inner, Color outer, int segments = 0);
    // A simple polygon (convex or not, either winding).
    void polygon(std::span<const Vec2> points, Color color);
    // A stadium from a to b with round ends.
    void capsule(Vec2 a, Vec2 b, float radius, Color color);
    void line(Vec2 a, Vec2 b, float width, Color color);
    // Mitred joins; `closed` joins the last point to the first.
    void polyline(std::span<const Vec2> points, float width, Color color, bool closed = false);
    void rectOutline(const Rect& r, float width, Color color);
    void roundedRectOutline(const Rect& r, float radius, float width, Color color);
    void ellipseOutline(Vec2 center, Vec2 radii, float width, Color color, int segments = 0);

    // Text in the current key's space. The transform moves the box's origin only.
    void text(std::string_view utf8, const TextRun& style);

    // For backends: commands in drawing order (sorted on first call after a change).
    const std::vector<DrawCommand>& commands() const;
    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }  // into vertices()
    const std::vector<TextRun>& texts() const { return texts_; }
    std::string_view textOf(const TextRun& run) const {
        return std::string_view(chars_).substr(run.firstChar, run.charCount);
    }
    bool empty() const { return commands_.empty(); }

private:
    // Reserves `vertexCount` vertices in the current triangle command (a new
    // command when the key or clip changed); returns the first vertex index.
    std::uint32_t reserve(std::uint32_t vertexCount);
    void push(Vec2 p, Color c);
    void index(std::uint32_t base, std::uint32_t a, std::uint32_t b, std::uint32_t c);
    int segmentsFor(Vec2 radii, int requested) const;
    void strip(std::span<const Vec2> points, float width, Color color, bool closed);
    void fan(Vec2 center, Color inner, std::span<const Vec2> ring, Color outer);
    void roundedRectPoints(const Rect& r, float radius);  // into scratch_
    void arcPoints(Vec2 center, Vec2 radii, float from, float to, int segments, std::vector<Vec2>& out) const;

    View view_;
    SortKey key_;
    Affine2 transform_;
    Color tint_;
    Gradient gradient_;
    bool hasGradient_ = false;
    bool clipped_ = false;
    Rect clip_;
    std::uint32_t nextSequence_ = 0;
    mutable bool sorted_ = true;
    mutable std::vector<DrawCommand> commands_;
    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<TextRun> texts_;
    std::string chars_;
    std::vector<Vec2> scratch_;  // outline and polygon work points
    std::vector<std::uint32_t> scratchIndex_;
};

}  // namespace ef
