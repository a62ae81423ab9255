#pragma once
// Fitting the design canvas into a window: the largest uniform scale that
// shows all of it, centred, with bars on the remaining sides.
#include <algorithm>

#include "engine/render/draw_list.h"

namespace ef {

struct Letterbox {
    float scale = 1;
    Vec2 offset;  // window position of the canvas's top left corner

    static Letterbox fit(float windowWidth, float windowHeight) {
        float s = std::max(0.0f, std::min(windowWidth / kDesignWidth, windowHeight / kDesignHeight));
        return {s, {(windowWidth - kDesignWidth * s) * 0.5f, (windowHeight - kDesignHeight * s) * 0.5f}};
    }
    Vec2 toWindow(Vec2 design) const { return design * scale + offset; }
    Vec2 toDesign(Vec2 window) const { return scale > 0 ? (window - offset) / scale : Vec2{}; }
    Rect toWindow(const Rect& design) const {
        Vec2 p = toWindow(design.min());
        return {p.x, p.y, design.width * scale, design.height * scale};
    }
    Rect canvas() const { return toWindow(Rect{0, 0, kDesignWidth, kDesignHeight}); }
};

}  // namespace ef
