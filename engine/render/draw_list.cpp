/*
 * Records shapes and text as sorted draw commands over shared vertex, index and character buffers.
 * begin() resets the state; each shape then calls reserve() to open or extend a command, push() to
 * add vertices and index() to add triangles, in that order. The current key, clip, transform,
 * gradient and tint apply to what is added after they are set. Curved shapes first build their
 * outline in scratch_ and pass it to fan() or strip(). commands() sorts on demand, after which new
 * shapes start a new command.
 */
#include "engine/render/draw_list.h"

#include <algorithm>
#include <cmath>

namespace ef {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kMiterLimit = 4;  // mitres longer than this many half widths are cut

Vec2 normalized(Vec2 v) {
    float len = v.length();
    // A zero vector stays zero instead of dividing by zero; strip() relies on this to spot missing
    // directions.
    return len > 0 ? v / len : Vec2{};
}

Vec2 perpendicular(Vec2 v) { return {-v.y, v.x}; }

float cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

bool inTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    float d1 = cross(b - a, p - a), d2 = cross(c - b, p - b), d3 = cross(a - c, p - c);
    bool negative = d1 < 0 || d2 < 0 || d3 < 0;
    bool positive = d1 > 0 || d2 > 0 || d3 > 0;
    // The three signs agree inside the triangle, whichever way it winds. A point on an edge gives
    // a zero, which is neither sign, so it counts as inside.
    return !(negative && positive);
}

}  // namespace

// Scales first, then rotates, then moves. 90 degrees with scale (2, 1) and offset (5, 0) gives a =
// 0, b = 2, c = -1, d = 0 up to rounding, so (1, 0) lands on (5, 2).
Affine2 Affine2::trs(Vec2 t, float degrees, Vec2 scale) {
    float r = degrees * kPi / 180.0f;
    float c = std::cos(r), s = std::sin(r);
    return {c * scale.x, s * scale.x, -s * scale.y, c * scale.y, t.x, t.y};
}

// The product applies `o` first and this transform second, so the order of the factors matters.
Affine2 Affine2::operator*(const Affine2& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

Color Gradient::at(Vec2 p) const {
    Vec2 axis = to - from;
    float lengthSq = Vec2::dot(axis, axis);
    if (lengthSq <= 0) return start;
    // From (0, 0) to (10, 0), the point (5, 7) gives 0.5 when linear, as only the part along the
    // axis counts, and about 0.86 when radial, by distance. Values beyond the ends are clamped
    // below.
    float t = kind == Kind::Linear ? Vec2::dot(p - from, axis) / lengthSq
                                   : (p - from).length() / std::sqrt(lengthSq);
    return mix(start, end, std::clamp(t, 0.0f, 1.0f));
}

Vec2 View::worldToScreen(Vec2 world) const {
    float ppu = pixelsPerUnit();
    // World y points up and screen y down, hence the minus; screenToWorld() is the exact inverse.
    return {kDesignWidth * 0.5f + (world.x - center.x) * ppu, kDesignHeight * 0.5f - (world.y - center.y) * ppu};
}

Vec2 View::screenToWorld(Vec2 screen) const {
    float ppu = pixelsPerUnit();
    return {center.x + (screen.x - kDesignWidth * 0.5f) / ppu, center.y - (screen.y - kDesignHeight * 0.5f) / ppu};
}

void DrawList::begin(const View& view) {
    view_ = view;
    key_ = {};
    transform_ = {};
    tint_ = {};
    hasGradient_ = false;
    clipped_ = false;
    nextSequence_ = 0;
    sorted_ = true;
    // Clearing keeps the capacity, so later frames can reuse the memory.
    commands_.clear();
    vertices_.clear();
    indices_.clear();
    texts_.clear();
    chars_.clear();
}

void DrawList::setClip(const Rect& r) {
    clipped_ = true;
    clip_ = r;
}

const std::vector<DrawCommand>& DrawList::commands() const {
    if (!sorted_) {
        // Sequence numbers are unique, so an unstable sort gives a stable order
        // without the temporary buffer of std::stable_sort.
        std::sort(commands_.begin(), commands_.end(), [](const DrawCommand& x, const DrawCommand& y) {
            if (x.key.space != y.key.space) return x.key.space < y.key.space;
            if (x.key.layer != y.key.layer) return x.key.layer < y.key.layer;
            if (x.key.order != y.key.order) return x.key.order < y.key.order;
            return x.sequence < y.sequence;
        });
        sorted_ = true;
    }
    return commands_;
}

// Returns the index of the first vertex to come; the caller must then push exactly `vertexCount`
// vertices. Two rectangles with the same key and clip share a command of 8 vertices and 12
// indices. A text between them forces a second command, so the text keeps its place in the drawing
// order.
std::uint32_t DrawList::reserve(std::uint32_t vertexCount) {
    // Only the newest command may grow, and it is the last one only until the list is sorted.
    bool reuse = !sorted_ && !commands_.empty() && commands_.back().kind == DrawCommand::Kind::Triangles &&
                 commands_.back().key == key_ && commands_.back().clipped == clipped_ &&
                 (!clipped_ || commands_.back().clip == clip_);
    if (!reuse) {
        DrawCommand cmd;
        cmd.kind = DrawCommand::Kind::Triangles;
        cmd.key = key_;
        cmd.sequence = nextSequence_++;
        cmd.first = static_cast<std::uint32_t>(indices_.size());
        cmd.firstVertex = static_cast<std::uint32_t>(vertices_.size());
        cmd.clipped = clipped_;
        cmd.clip = clip_;
        commands_.push_back(cmd);
        sorted_ = false;
    }
    commands_.back().vertexCount += vertexCount;
    return static_cast<std::uint32_t>(vertices_.size());
}

void DrawList::push(Vec2 p, Color c) {
    // The gradient is evaluated at the untransformed point, so it moves and turns with the shape.
    if (hasGradient_) c = modulate(c, gradient_.at(p));
    vertices_.push_back({transform_.apply(p), modulate(c, tint_)});
}

void DrawList::index(std::uint32_t base, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    indices_.push_back(base + a);
    indices_.push_back(base + b);
    indices_.push_back(base + c);
    // Counts towards the last command, so no other command may be added between reserve() and this
    // call.
    commands_.back().count += 3;
}

void DrawList::triangle(Vec2 a, Vec2 b, Vec2 c, Color color) {
    std::uint32_t base = reserve(3);
    push(a, color);
    push(b, color);
    push(c, color);
    index(base, 0, 1, 2);
}

void DrawList::triangles(std::span<const Vertex> vertices, std::span<const std::uint16_t> indices) {
    if (vertices.empty() || indices.size() < 3) return;
    std::uint32_t base = reserve(static_cast<std::uint32_t>(vertices.size()));
    for (const Vertex& v : vertices) push(v.position, v.color);
    // Indices left over after the last full triple are ignored: seven give two triangles. A
    // triangle with an index out of range is skipped, but all vertices were pushed, so the other
    // indices still fit.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        if (indices[i] >= vertices.size() || indices[i + 1] >= vertices.size() || indices[i + 2] >= vertices.size())
            continue;
        index(base, indices[i], indices[i + 1], indices[i + 2]);
    }
}

void DrawList::rect(const Rect& r, Color color) { rectGradient(r, color, color, color, color); }

void DrawList::rectGradient(const Rect& r, Color tl, Color tr, Color br, Color bl) {
    // In world space the top edge has the larger y, so the corner colours stay where their names
    // say in both spaces.
    bool world = key_.space == DrawSpace::World;
    float top = world ? r.y + r.height : r.y;
    float bottom = world ? r.y : r.y + r.height;
    std::uint32_t base = reserve(4);
    push({r.x, top}, tl);
    push({r.x + r.width, top}, tr);
    push({r.x + r.width, bottom}, br);
    push({r.x, bottom}, bl);
    index(base, 0, 1, 2);
    index(base, 0, 2, 3);
}

int DrawList::segmentsFor(Vec2 radii, int requested) const {
    if (requested >= 3) return requested;
    // The root of the determinant is the average scale of the transform, so the count follows the
    // drawn size. Aiming at 6 pixels per segment, a radius of 50 pixels gives 53 segments; a
    // radius of 5 gives 6, raised to 12.
    float scale = std::sqrt(std::abs(transform_.a * transform_.d - transform_.b * transform_.c));
    if (key_.space == DrawSpace::World) scale *= view_.pixelsPerUnit();
    float pixels = std::max(std::abs(radii.x), std::abs(radii.y)) * scale;
    return std::clamp(static_cast<int>(std::ceil(2 * kPi * pixels / 6)), 12, 96);
}

// Appends segments + 1 points, both ends included; `segments` has to be positive.
void DrawList::arcPoints(Vec2 center, Vec2 radii, float from, float to, int segments, std::vector<Vec2>& out) const {
    for (int i = 0; i <= segments; ++i) {
        float t = from + (to - from) * static_cast<float>(i) / static_cast<float>(segments);
        out.push_back({center.x + std::cos(t) * radii.x, center.y + std::sin(t) * radii.y});
    }
}

void DrawList::fan(Vec2 center, Color inner, std::span<const Vec2> ring, Color outer) {
    if (ring.size() < 3) return;
    std::uint32_t base = reserve(static_cast<std::uint32_t>(ring.size() + 1));
    push(center, inner);
    for (Vec2 p : ring) push(p, outer);
    auto n = static_cast<std::uint32_t>(ring.size());
    // The modulo closes the ring, so its first point needn't be repeated: four points end with the
    // triangle 0, 4, 1. The centre must see the whole outline, or triangles would cover area
    // outside it.
    for (std::uint32_t i = 0; i < n; ++i) index(base, 0, 1 + i, 1 + (i + 1) % n);
}

void DrawList::ellipse(Vec2 center, Vec2 radii, Color color, int segments) {
    ellipseGradient(center, radii, color, color, segments);
}

void DrawList::ellipseGradient(Vec2 center, Vec2 radii, Color inner, Color outer, int segments) {
    int n = segmentsFor(radii, segments);
    scratch_.clear();
    // Stops one step short of the full circle, since fan() joins the last point to the first. With
    // n = 12 the points run from 0 to 330 degrees, 30 apart.
    arcPoints(center, radii, 0, 2 * kPi * static_cast<float>(n - 1) / static_cast<float>(n), n - 1, scratch_);
    fan(center, inner, scratch_, outer);
}

void DrawList::roundedRectPoints(const Rect& r, float radius) {
    scratch_.clear();
    // A radius over half the shorter side would make the corners cross: 30 on a 40 x 100 rectangle
    // becomes 20.
    radius = std::clamp(radius, 0.0f, std::min(std::abs(r.width), std::abs(r.height)) * 0.5f);
    Vec2 lo = r.min() + Vec2{radius, radius}, hi = r.max() - Vec2{radius, radius};
    int n = std::max(2, segmentsFor({radius, radius}, 0) / 4);
    Vec2 radii{radius, radius};
    // The four corners follow one another in rising angle, so their points form one continuous
    // outline in scratch_, valid until another shape reuses it.
    arcPoints({hi.x, hi.y}, radii, 0, kPi * 0.5f, n, scratch_);
    arcPoints({lo.x, hi.y}, radii, kPi * 0.5f, kPi, n, scratch_);
    arcPoints({lo.x, lo.y}, radii, kPi, kPi * 1.5f, n, scratch_);
    arcPoints({hi.x, lo.y}, radii, kPi * 1.5f, kPi * 2, n, scratch_);
}

void DrawList::roundedRect(const Rect& r, float radius, Color color) {
    if (radius <= 0) return rect(r, color);
    roundedRectPoints(r, radius);
    fan(r.center(), color, scratch_, color);
}

void DrawList::polygon(std::span<const Vec2> points, Color color) {
    std::size_t n = points.size();
    if (n < 3) return;
    float area = 0;
    // The sum is twice the signed area, and its sign tells which way the outline winds.
    for (std::size_t i = 0; i < n; ++i) area += cross(points[i], points[(i + 1) % n]);
    if (area == 0) return;
    // Ear clipping over the remaining corners, counter-clockwise.
    scratchIndex_.clear();
    // A clockwise outline is walked backwards, so a positive cross product means a convex corner
    // below. The entries still refer to the original point order, in which the vertices are
    // pushed.
    for (std::size_t i = 0; i < n; ++i) scratchIndex_.push_back(static_cast<std::uint32_t>(area > 0 ? i : n - 1 - i));
    std::uint32_t base = reserve(static_cast<std::uint32_t>(n));
    for (Vec2 p : points) push(p, color);
    std::size_t guard = 0;
    while (scratchIndex_.size() > 3 && guard < n * n) {
        ++guard;
        std::size_t m = scratchIndex_.size();
        bool clipped = false;
        for (std::size_t i = 0; i < m; ++i) {
            std::uint32_t ia = scratchIndex_[(i + m - 1) % m], ib = scratchIndex_[i], ic = scratchIndex_[(i + 1) % m];
            Vec2 a = points[ia], b = points[ib], c = points[ic];
            if (cross(b - a, c - b) <= 0) continue;  // reflex or flat corner
            bool empty = true;
            // A corner can be cut off only if no other remaining corner lies in its triangle;
            // otherwise the triangle would cover area outside the polygon.
            for (std::uint32_t j : scratchIndex_)
                if (j != ia && j != ib && j != ic && inTriangle(points[j], a, b, c)) {
                    empty = false;
                    break;
                }
            if (!empty) continue;
            index(base, ia, ib, ic);
            scratchIndex_.erase(scratchIndex_.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            break;
        }
        if (!clipped) break;  // self-intersecting: fill what was found
    }
    if (scratchIndex_.size() == 3) index(base, scratchIndex_[0], scratchIndex_[1], scratchIndex_[2]);
}

void DrawList::capsule(Vec2 a, Vec2 b, float radius, Color color) {
    Vec2 dir = b - a;
    // Equal end points have no direction; with angle 0 the two half circles form a full circle.
    float angle = dir.length() > 0 ? std::atan2(dir.y, dir.x) : 0;
    int n = std::max(3, segmentsFor({radius, radius}, 0) / 2);
    scratch_.clear();
    // The half circle around b comes first and the one around a continues where it stops, so the
    // straight sides arise from joining the two.
    arcPoints(b, {radius, radius}, angle - kPi * 0.5f, angle + kPi * 0.5f, n, scratch_);
    arcPoints(a, {radius, radius}, angle + kPi * 0.5f, angle + kPi * 1.5f, n, scratch_);
    fan((a + b) * 0.5f, color, scratch_, color);
}

void DrawList::line(Vec2 a, Vec2 b, float width, Color color) {
    Vec2 pts[2] = {a, b};
    strip(pts, width, color, false);
}

void DrawList::polyline(std::span<const Vec2> points, float width, Color color, bool closed) {
    strip(points, width, color, closed);
}

void DrawList::strip(std::span<const Vec2> points, float width, Color color, bool closed) {
    std::size_t n = points.size();
    if (n < 2 || width <= 0) return;
    // Closing a single segment would draw it back over itself.
    if (n == 2) closed = false;
    float half = width * 0.5f;
    auto direction = [&](std::size_t i) {  // of the segment from point i to the next
        return normalized(points[(i + 1) % n] - points[i]);
    };
    // Two vertices per point, shared by the neighbouring segments: an open line of three points
    // has 6 vertices and 4 triangles.
    std::uint32_t base = reserve(static_cast<std::uint32_t>(n * 2));
    for (std::size_t i = 0; i < n; ++i) {
        bool hasPrev = closed || i > 0, hasNext = closed || i + 1 < n;
        Vec2 dPrev = hasPrev ? direction((i + n - 1) % n) : Vec2{};
        Vec2 dNext = hasNext ? direction(i) : Vec2{};
        // An end of an open line borrows the direction of its one segment, so it is cut square.
        if (!hasPrev) dPrev = dNext;
        if (!hasNext) dNext = dPrev;
        Vec2 nPrev = perpendicular(dPrev), nNext = perpendicular(dNext);
        Vec2 miter = normalized(nPrev + nNext);
        float cosHalf = Vec2::dot(miter, nNext);
        // cosHalf is the cosine of half the turn, and dividing by it keeps the width constant: a
        // right-angle turn reaches 1.41 half widths. At 0.25 or below the mitre would reach the
        // limit of 4, so the plain normal is used, as it is for a full reversal, where the normals
        // cancel out.
        Vec2 offset = miter.length() > 0 && cosHalf > 1.0f / kMiterLimit ? miter * (half / cosHalf) : nNext * half;
        push(points[i] + offset, color);
        push(points[i] - offset, color);
    }
    std::size_t segments = closed ? n : n - 1;
    for (std::size_t i = 0; i < segments; ++i) {
        auto j = static_cast<std::uint32_t>(i * 2), k = static_cast<std::uint32_t>(((i + 1) % n) * 2);
        index(base, j, j + 1, k + 1);
        index(base, j, k + 1, k);
    }
}

void DrawList::rectOutline(const Rect& r, float width, Color color) {
    Vec2 pts[4] = {r.min(), {r.x + r.width, r.y}, r.max(), {r.x, r.y + r.height}};
    strip(pts, width, color, true);
}

void DrawList::roundedRectOutline(const Rect& r, float radius, float width, Color color) {
    if (radius <= 0) return rectOutline(r, width, color);
    roundedRectPoints(r, radius);
    // strip() reads the points straight from scratch_, so it must not use that buffer itself.
    strip(scratch_, width, color, true);
}

void DrawList::ellipseOutline(Vec2 center, Vec2 radii, float width, Color color, int segments) {
    int n = segmentsFor(radii, segments);
    scratch_.clear();
    arcPoints(center, radii, 0, 2 * kPi * static_cast<float>(n - 1) / static_cast<float>(n), n - 1, scratch_);
    strip(scratch_, width, color, true);
}

void DrawList::text(std::string_view utf8, const TextRun& style) {
    if (utf8.empty()) return;
    TextRun run = style;
    // The run stores an offset into chars_ instead of a pointer, so it stays valid when the buffer
    // grows.
    run.firstChar = static_cast<std::uint32_t>(chars_.size());
    run.charCount = static_cast<std::uint32_t>(utf8.size());
    run.color = modulate(run.color, tint_);
    // The transform moves only the origin of the box; its width, height and the text style are not
    // scaled or turned.
    Vec2 origin = transform_.apply({style.box.x, style.box.y});
    run.box.x = origin.x;
    run.box.y = origin.y;
    chars_.append(utf8);
    DrawCommand cmd;
    cmd.kind = DrawCommand::Kind::Text;
    cmd.key = key_;
    cmd.sequence = nextSequence_++;
    cmd.first = static_cast<std::uint32_t>(texts_.size());
    cmd.clipped = clipped_;
    cmd.clip = clip_;
    texts_.push_back(run);
    commands_.push_back(cmd);
    sorted_ = false;
}

}  // namespace ef
