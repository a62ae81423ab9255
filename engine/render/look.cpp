/*
 * Turns a JSON document into shapes and draws them into a DrawList. Parsing checks keys, types and
 * ranges as it goes and throws a LookError with the source and JSON path at the first fault it
 * finds. The palette is read before the shapes, because a "$name" colour is replaced by its value
 * as soon as it is met. Drawing submits the base shapes first and then those of the chosen frame,
 * so a frame lies over the base within one sort key. Each shape sets the list's transform and
 * gradient for itself, and the draw ends with the gradient cleared and the caller's transform in
 * place.
 */
#include "engine/render/look.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace ef {
namespace {

using nlohmann::json;
constexpr float kPi = 3.14159265358979f;

// Reads one look file; every error names the file and the JSON path.
class LookReader {
public:
    // Copies the view into a string, so the reader doesn't depend on the caller's buffer.
    explicit LookReader(std::string_view source) : source_(source) {}

    // Builds messages such as "a.json: shapes[0].size: expected [x, y]"; an empty `where` means
    // the document itself and is left out. It never returns, so callers may go on as if the value
    // were good.
    [[noreturn]] void fail(const std::string& where, const std::string& what) const {
        throw LookError(source_ + ": " + (where.empty() ? "" : where + ": ") + what);
    }

    // Turns a misspelt key into an error instead of a silently used default. `obj` must already be
    // known to be an object, since it.key() throws on arrays.
    void onlyKeys(const json& obj, const std::string& where, std::initializer_list<const char*> allowed) const {
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            if (std::find_if(allowed.begin(), allowed.end(), [&](const char* k) { return it.key() == k; }) ==
                allowed.end()) {
                std::string list;
                for (const char* k : allowed) list += (list.empty() ? "" : ", ") + std::string(k);
                fail(where, "unknown key \"" + it.key() + "\" (expected " + list + ")");
            }
        }
    }

    float number(const json& v, const std::string& where) const {
        if (!v.is_number()) fail(where, "expected a number, got " + std::string(v.type_name()));
        return v.get<float>();
    }

    // The fallback covers only an absent key: a key that is present with the wrong type, null
    // included, still fails.
    float number(const json& obj, const char* key, const std::string& where, float fallback) const {
        auto it = obj.find(key);
        return it == obj.end() ? fallback : number(*it, where + "." + key);
    }

    float positive(const json& obj, const char* key, const std::string& where) const {
        auto it = obj.find(key);
        if (it == obj.end()) fail(where, std::string("missing \"") + key + "\"");
        float v = number(*it, where + "." + key);
        // Written as a negation so that NaN is rejected along with zero and negatives.
        if (!(v > 0)) fail(where + "." + key, "must be greater than 0");
        return v;
    }

    Vec2 vec2(const json& v, const std::string& where) const {
        if (!v.is_array() || v.size() != 2) fail(where, "expected [x, y]");
        return {number(v[0], where + "[0]"), number(v[1], where + "[1]")};
    }

    // Passing std::nullopt as the fallback makes the key required.
    Vec2 vec2(const json& obj, const char* key, const std::string& where, std::optional<Vec2> fallback) const {
        auto it = obj.find(key);
        if (it != obj.end()) return vec2(*it, where + "." + key);
        if (!fallback) fail(where, std::string("missing \"") + key + "\"");
        return *fallback;
    }

    // The minimum is what drawing relies on: a polygon needs three points for its area and its
    // bounds, a line needs two.
    std::vector<Vec2> points(const json& obj, const std::string& where, std::size_t minimum) const {
        auto it = obj.find("points");
        if (it == obj.end() || !it->is_array()) fail(where, "missing \"points\" array");
        if (it->size() < minimum) fail(where + ".points", "needs at least " + std::to_string(minimum) + " points");
        std::vector<Vec2> out;
        for (std::size_t i = 0; i < it->size(); ++i) out.push_back(vec2((*it)[i], where + ".points[" + std::to_string(i) + "]"));
        return out;
    }

    // Array channels are kept as given, without scaling or clamping, and a missing fourth one
    // gives alpha 1. A string is either a palette reference or a hex code.
    Color color(const json& v, const std::string& where) const {
        if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
            Color c;
            c.r = number(v[0], where + "[0]");
            c.g = number(v[1], where + "[1]");
            c.b = number(v[2], where + "[2]");
            c.a = v.size() == 4 ? number(v[3], where + "[3]") : 1.0f;
            return c;
        }
        if (!v.is_string()) fail(where, "expected a colour (\"#rrggbb\", \"#rrggbbaa\", \"$name\" or [r, g, b, a])");
        std::string s = v.get<std::string>();
        if (!s.empty() && s[0] == '$') {
            // The palette is keyed without the "$", so the prefix is cut off before the lookup.
            auto it = palette_.find(s.substr(1));
            if (it == palette_.end()) fail(where, "unknown palette colour \"" + s + "\"");
            return it->second;
        }
        return hex(s, where);
    }

    Color hex(const std::string& s, const std::string& where) const {
        auto digit = [&](char ch) -> int {
            if (ch >= '0' && ch <= '9') return ch - '0';
            if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
            if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
            fail(where, "bad colour \"" + s + "\"");
        };
        // The accepted lengths include the "#": 4, 7 and 9 characters for 3, 6 and 8 digits.
        if (s.empty() || s[0] != '#' || (s.size() != 4 && s.size() != 7 && s.size() != 9))
            fail(where, "bad colour \"" + s + "\" (expected #rgb, #rrggbb or #rrggbbaa)");
        // Alpha starts at 1 and is overwritten only by the eight-digit form.
        std::array<float, 4> ch{1, 1, 1, 1};
        if (s.size() == 4) {
            // A single digit stands for that digit doubled: 8 gives 8 * 17 = 136, the same as
            // "88", and f gives 255.
            for (int i = 0; i < 3; ++i) ch[i] = static_cast<float>(digit(s[1 + i]) * 17) / 255.0f;
        } else {
            // Channel i uses the characters at 1 + 2i and 2 + 2i. With 7 characters the loop stops
            // after i = 2; with 9 it also runs for i = 3, the alpha.
            for (std::size_t i = 0; i * 2 + 1 < s.size(); ++i)
                ch[i] = static_cast<float>(digit(s[1 + i * 2]) * 16 + digit(s[2 + i * 2])) / 255.0f;
        }
        return {ch[0], ch[1], ch[2], ch[3]};
    }

    // An object is read as a gradient, and everything else goes to color() as a flat colour.
    LookPaint paint(const json& v, const std::string& where) const {
        LookPaint p;
        if (!v.is_object()) {
            p.color = color(v, where);
            return p;
        }
        onlyKeys(v, where, {"from", "to", "direction"});
        if (!v.contains("from") || !v.contains("to")) fail(where, "a gradient needs \"from\" and \"to\" colours");
        // Only the ramp's colours are known here. Its end points depend on the box of the shape
        // being filled, so applyPaint sets them at drawing time.
        p.gradient = true;
        p.ramp.start = color(v["from"], where + ".from");
        p.ramp.end = color(v["to"], where + ".to");
        std::string dir = v.value("direction", std::string("down"));
        static constexpr std::array<std::pair<const char*, LookPaint::Direction>, 5> kDirs{{
            {"down", LookPaint::Direction::Down},
            {"up", LookPaint::Direction::Up},
            {"left", LookPaint::Direction::Left},
            {"right", LookPaint::Direction::Right},
            {"radial", LookPaint::Direction::Radial},
        }};
        auto it = std::find_if(kDirs.begin(), kDirs.end(), [&](const auto& d) { return dir == d.first; });
        if (it == kDirs.end()) fail(where + ".direction", "unknown direction \"" + dir + "\" (expected down, up, left, right, radial)");
        p.direction = it->second;
        return p;
    }

    // Reads the two optional parts of a closed shape and requires at least one, so that no shape
    // is accepted that would draw nothing.
    void fillAndOutline(const json& obj, const std::string& where, LookShape& s) const {
        if (auto it = obj.find("fill"); it != obj.end()) {
            s.filled = true;
            s.fill = paint(*it, where + ".fill");
        }
        if (auto it = obj.find("outline"); it != obj.end()) {
            std::string w = where + ".outline";
            if (!it->is_object()) fail(w, "expected {\"color\": ..., \"width\": ...}");
            onlyKeys(*it, w, {"color", "width"});
            // A given width is above 0, which lets a strokeWidth of 0 or less mean "no outline"
            // below and in drawShape.
            s.strokeWidth = positive(*it, "width", w);
            if (!it->contains("color")) fail(w, "missing \"color\"");
            s.stroke = color((*it)["color"], w + ".color");
        }
        if (!s.filled && s.strokeWidth <= 0) fail(where, "needs a \"fill\" or an \"outline\"");
    }

    // For lines and arcs, which have no fill: both width and colour are required.
    void stroke(const json& obj, const std::string& where, LookShape& s) const {
        s.strokeWidth = positive(obj, "width", where);
        if (!obj.contains("color")) fail(where, "missing \"color\"");
        s.stroke = color(obj["color"], where + ".color");
    }

    // Each type checks its own key list before reading values, so a key that is valid for one type
    // is refused on another, such as "radius" on a rect. A new key has to be added to its type's
    // list as well as read.
    LookShape shape(const json& obj, const std::string& where) const {
        if (!obj.is_object()) fail(where, "expected a shape object");
        auto typeIt = obj.find("type");
        if (typeIt == obj.end() || !typeIt->is_string()) fail(where, "missing \"type\"");
        std::string type = typeIt->get<std::string>();
        LookShape s;
        if (type == "rect" || type == "roundedRect") {
            s.kind = type == "rect" ? LookShape::Kind::Rect : LookShape::Kind::RoundedRect;
            if (s.kind == LookShape::Kind::Rect)
                onlyKeys(obj, where, {"type", "center", "size", "rotation", "fill", "outline"});
            else
                onlyKeys(obj, where, {"type", "center", "size", "radius", "rotation", "fill", "outline"});
            s.center = vec2(obj, "center", where, Vec2{});
            s.size = vec2(obj, "size", where, std::nullopt);
            if (s.kind == LookShape::Kind::RoundedRect) s.radius = positive(obj, "radius", where);
            s.rotation = number(obj, "rotation", where, 0);
            fillAndOutline(obj, where, s);
        } else if (type == "circle") {
            onlyKeys(obj, where, {"type", "center", "radius", "fill", "outline"});
            s.kind = LookShape::Kind::Ellipse;
            s.center = vec2(obj, "center", where, Vec2{});
            float r = positive(obj, "radius", where);
            // A circle is stored as an ellipse by its full extent: radius 3 gives size {6, 6},
            // which drawShape halves again.
            s.size = {r * 2, r * 2};
            fillAndOutline(obj, where, s);
        } else if (type == "ellipse") {
            onlyKeys(obj, where, {"type", "center", "radii", "rotation", "fill", "outline"});
            s.kind = LookShape::Kind::Ellipse;
            s.center = vec2(obj, "center", where, Vec2{});
            s.size = vec2(obj, "radii", where, std::nullopt) * 2;
            s.rotation = number(obj, "rotation", where, 0);
            fillAndOutline(obj, where, s);
        } else if (type == "polygon") {
            onlyKeys(obj, where, {"type", "points", "fill", "outline"});
            s.kind = LookShape::Kind::Polygon;
            s.points = points(obj, where, 3);
            fillAndOutline(obj, where, s);
        } else if (type == "capsule") {
            onlyKeys(obj, where, {"type", "from", "to", "radius", "fill", "outline"});
            s.kind = LookShape::Kind::Capsule;
            // Both ends go into `points`, from first; drawShape reads exactly these two.
            s.points = {vec2(obj, "from", where, std::nullopt), vec2(obj, "to", where, std::nullopt)};
            s.radius = positive(obj, "radius", where);
            fillAndOutline(obj, where, s);
        } else if (type == "line") {
            onlyKeys(obj, where, {"type", "points", "width", "color", "closed"});
            s.kind = LookShape::Kind::Line;
            s.points = points(obj, where, 2);
            if (auto it = obj.find("closed"); it != obj.end()) {
                if (!it->is_boolean()) fail(where + ".closed", "expected true or false");
                s.closed = it->get<bool>();
            }
            stroke(obj, where, s);
        } else if (type == "arc") {
            onlyKeys(obj, where, {"type", "center", "radius", "start", "end", "width", "color"});
            s.kind = LookShape::Kind::Arc;
            s.center = vec2(obj, "center", where, Vec2{});
            s.radius = positive(obj, "radius", where);
            // Angles are in degrees from the +x axis towards +y. The defaults, 0 to 180, give the
            // half circle on the larger-y side.
            s.from = number(obj, "start", where, 0);
            s.to = number(obj, "end", where, 180);
            stroke(obj, where, s);
        } else {
            fail(where + ".type", "unknown shape type \"" + type +
                                      "\" (expected rect, roundedRect, circle, ellipse, polygon, capsule, line, arc)");
        }
        return s;
    }

    // Array order is kept and becomes the drawing order, so later shapes cover earlier ones. An
    // empty array is accepted here.
    std::vector<LookShape> shapes(const json& arr, const std::string& where) const {
        if (!arr.is_array()) fail(where, "expected an array of shapes");
        std::vector<LookShape> out;
        for (std::size_t i = 0; i < arr.size(); ++i) out.push_back(shape(arr[i], where + "[" + std::to_string(i) + "]"));
        return out;
    }

    void readPalette(const json& obj) {
        if (!obj.is_object()) fail("palette", "expected an object of name: colour");
        // A palette entry may itself be a "$name", but only one already stored. The JSON object
        // iterates in key order, not file order, so "b": "$a" resolves while "a": "$b" fails as
        // unknown.
        for (auto it = obj.begin(); it != obj.end(); ++it) palette_[it.key()] = color(it.value(), "palette." + it.key());
    }

private:
    std::string source_;
    // Colours by name, already resolved to channel values.
    std::map<std::string, Color, std::less<>> palette_;
};

// The corners of the axis-aligned box around `points`.
void bounds(const std::vector<Vec2>& points, Vec2& lo, Vec2& hi) {
    // Needs at least one point, because front() on an empty vector is undefined; the polygon
    // reader guarantees three.
    lo = hi = points.front();
    for (Vec2 p : points) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
}

// Applies the shape's fill to the list for a shape spanning [lo, hi].
void applyPaint(DrawList& list, const LookPaint& p, Vec2 lo, Vec2 hi) {
    // A flat fill must also drop any gradient still set, or it would be multiplied into the
    // colour.
    if (!p.gradient) return list.clearGradient();
    // Works on a copy, so the stored paint stays independent of the box it is drawn in.
    Gradient g = p.ramp;
    Vec2 c = (lo + hi) * 0.5f;
    switch (p.direction) {
    // Directions assume y up: for a box from (-1, -2) to (1, 2), Down puts the start colour at (0,
    // 2) and the end colour at (0, -2).
    case LookPaint::Direction::Down: g.from = {c.x, hi.y}, g.to = {c.x, lo.y}; break;
    case LookPaint::Direction::Up: g.from = {c.x, lo.y}, g.to = {c.x, hi.y}; break;
    case LookPaint::Direction::Right: g.from = {lo.x, c.y}, g.to = {hi.x, c.y}; break;
    case LookPaint::Direction::Left: g.from = {hi.x, c.y}, g.to = {lo.x, c.y}; break;
    case LookPaint::Direction::Radial:
        g.kind = Gradient::Kind::Radial;
        g.from = c;
        // The ramp ends at half the longer side. A 4 by 2 box reaches the end colour at distance
        // 2, so its top and bottom middles are only halfway there, and its corners, lying further
        // out, are clamped to the end.
        g.to = {c.x + std::max(hi.x - lo.x, hi.y - lo.y) * 0.5f, c.y};
        break;
    }
    list.setGradient(g);
}

// Shape coordinates are submitted as they stand and the list's transform maps them to the target.
// Gradient points are in those same untransformed coordinates, so a gradient turns and scales with
// its shape.
void drawShape(DrawList& list, const Affine2& toTarget, const LookShape& s) {
    // The list multiplies the gradient into the vertex colours, so a gradient fill passes a
    // default Color and leaves the colouring to the ramp.
    Color fill = s.fill.gradient ? Color{} : s.fill.color;
    float w = s.strokeWidth;
    // A shape with only an outline never reaches applyPaint, so a gradient left by the caller has
    // to go here.
    list.clearGradient();
    switch (s.kind) {
    case LookShape::Kind::Rect:
    case LookShape::Kind::RoundedRect:
    case LookShape::Kind::Ellipse: {
        // Drawn about the origin, turned and moved there by the transform.
        list.setTransform(toTarget * Affine2::trs(s.center, s.rotation, {1, 1}));
        // The box is centred on the origin, so -half and half are its corners for the gradient
        // before rotation.
        Vec2 half = s.size * 0.5f;
        Rect r = Rect::centered({}, s.size);
        if (s.filled) {
            applyPaint(list, s.fill, -half, half);
            if (s.kind == LookShape::Kind::Ellipse) list.ellipse({}, half, fill);
            else if (s.kind == LookShape::Kind::Rect) list.rect(r, fill);
            else list.roundedRect(r, s.radius, fill);
            // The gradient would otherwise tint the outline too.
            list.clearGradient();
        }
        if (w > 0) {
            if (s.kind == LookShape::Kind::Ellipse) list.ellipseOutline({}, half, w, s.stroke);
            else if (s.kind == LookShape::Kind::Rect) list.rectOutline(r, w, s.stroke);
            else list.roundedRectOutline(r, s.radius, w, s.stroke);
        }
        break;
    }
    case LookShape::Kind::Polygon: {
        list.setTransform(toTarget);
        Vec2 lo, hi;
        bounds(s.points, lo, hi);
        if (s.filled) {
            applyPaint(list, s.fill, lo, hi);
            list.polygon(s.points, fill);
            list.clearGradient();
        }
        // The outline follows the fill so that it stays visible on top, and is closed because the
        // last point doesn't repeat the first.
        if (w > 0) list.polyline(s.points, w, s.stroke, true);
        break;
    }
    case LookShape::Kind::Capsule: {
        list.setTransform(toTarget);
        Vec2 a = s.points[0], b = s.points[1], r{s.radius, s.radius};
        Vec2 lo{std::min(a.x, b.x), std::min(a.y, b.y)}, hi{std::max(a.x, b.x), std::max(a.y, b.y)};
        // The outline lies under the fill, half inside and half outside the edge.
        if (w > 0) list.capsule(a, b, s.radius + w * 0.5f, s.stroke);
        if (s.filled) {
            // The ramp spans the capsule's nominal box, ends included, even when the fill below is
            // drawn thinner.
            applyPaint(list, s.fill, lo - r, hi + r);
            // With radius 1 and width 0.2 the stroke capsule has radius 1.1 and the fill 0.9,
            // which leaves a 0.2 band showing. The lower bound of 0 applies once the width exceeds
            // the diameter. A translucent fill shows the stroke colour beneath it.
            list.capsule(a, b, w > 0 ? std::max(s.radius - w * 0.5f, 0.0f) : s.radius, fill);
            list.clearGradient();
        }
        break;
    }
    case LookShape::Kind::Line:
        list.setTransform(toTarget);
        list.polyline(s.points, w, s.stroke, s.closed);
        break;
    case LookShape::Kind::Arc: {
        list.setTransform(toTarget);
        // A fixed 24 segments: mouths and brows are small.
        std::array<Vec2, 25> pts;
        for (std::size_t i = 0; i < pts.size(); ++i) {
            // Dividing by 24 makes the 25 points include both ends: for 0 to 180, i = 12 is 90
            // degrees. Angles aren't wrapped, so 350 to 10 sweeps back through 180 instead of
            // crossing 0.
            float t = (s.from + (s.to - s.from) * static_cast<float>(i) / 24.0f) * kPi / 180.0f;
            pts[i] = {s.center.x + std::cos(t) * s.radius, s.center.y + std::sin(t) * s.radius};
        }
        list.polyline(pts, w, s.stroke, false);
        break;
    }
    }
}

}  // namespace

// The object check comes first because the key check walks the document's keys, and the header is
// checked before any content is read.
Look Look::parse(const json& doc, std::string_view source) {
    LookReader in(source);
    if (!doc.is_object()) in.fail("", "expected a JSON object");
    in.onlyKeys(doc, "", {"format", "version", "size", "palette", "shapes", "frames"});
    try {
        content::checkHeader(doc, "look");
    } catch (const ContentError& e) {
        // Rethrown through the reader so that the message carries the source.
        in.fail("", e.what());
    }
    Look look;
    look.size_ = in.vec2(doc, "size", "", Vec2{1, 1});
    if (!(look.size_.x > 0 && look.size_.y > 0)) in.fail("size", "must be greater than 0");
    // Must stay ahead of shapes and frames, whose colours look names up while being read.
    if (auto it = doc.find("palette"); it != doc.end()) in.readPalette(*it);
    if (auto it = doc.find("shapes"); it != doc.end()) look.base_ = in.shapes(*it, "shapes");
    if (auto it = doc.find("frames"); it != doc.end()) {
        if (!it->is_object()) in.fail("frames", "expected an object of name: shapes");
        for (auto f = it->begin(); f != it->end(); ++f)
            look.frames_.push_back({f.key(), in.shapes(f.value(), "frames." + f.key())});
    }
    // Tests the results, not the keys, so an empty "shapes" array without frames is refused as
    // well. A frame with an empty array does count.
    if (look.base_.empty() && look.frames_.empty()) in.fail("", "a look needs \"shapes\" or \"frames\"");
    return look;
}

// An empty name asks for "default". The result is null when no such frame exists, and otherwise
// points into this Look, so it must not outlive it.
const LookFrame* Look::frame(std::string_view name) const {
    if (name.empty()) name = "default";
    for (const LookFrame& f : frames_)
        if (f.name == name) return &f;
    return nullptr;
}

// An unknown frame name isn't an error: just the base shapes are drawn.
void Look::draw(DrawList& list, const Affine2& toTarget, std::string_view frameName) const {
    for (const LookShape& s : base_) drawShape(list, toTarget, s);
    if (const LookFrame* f = frame(frameName))
        for (const LookShape& s : f->shapes) drawShape(list, toTarget, s);
    list.clearGradient();
    // A rect or ellipse leaves its own centre and rotation in the transform. Putting `toTarget`
    // back lets the caller go on drawing in the look's coordinates, but resetting it to identity
    // is left to the caller.
    list.setTransform(toTarget);
}

}  // namespace ef
