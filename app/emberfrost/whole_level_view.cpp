/*
 * Walks the object tree once to gather the rectangle around the drawn world objects and a list of
 * canvases, then centres the main camera on the rectangle and sizes its view to fit. Nothing is
 * changed before the rectangle is known to be filled, so a false return leaves the scene as it
 * was.
 */
#include "app/emberfrost/whole_level_view.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/world_renderer.h"
#include "engine/ui/ui_canvas.h"

namespace ef::app {
namespace {

struct Bounds {
    // Starts inside out, so the first point added sets both corners and an untouched box reads as
    // empty.
    Vec2 low{1e9f, 1e9f}, high{-1e9f, -1e9f};
    bool empty() const { return low.x > high.x; }
    void add(Vec2 p) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
};

void visit(Transform& t, const std::function<void(Object&)>& f) {
    f(t.object());
    for (Transform* c : t.children()) visit(*c, f);
}

}  // namespace

bool frameWholeLevel(Runtime& runtime) {
    Camera* camera = Camera::main();
    if (!camera) return false;
    Bounds bounds;
    std::vector<Object*> canvases;
    for (Object* root : runtime.roots())
        visit(root->transform(), [&](Object& o) {
            if (!o.live()) return;
            // Noted ahead of the layer test, which would skip a canvas on the UI layer.
            if (o.getComponent<UiCanvas>()) canvases.push_back(&o);
            if (o.layer() == Object::kUiLayer || !o.getComponent<WorldRenderer>()) return;
            const Vec2 at = o.transform().position().xy();
            const Vec3 scale = o.transform().lossyScale();
            const Vec2 half{std::fabs(o.designShape().size.x * scale.x) * 0.5f,
                            std::fabs(o.designShape().size.y * scale.y) * 0.5f};
            bounds.add(at - half);
            bounds.add(at + half);
        });
    if (bounds.empty()) return false;
    for (Object* canvas : canvases) canvas->setActive(false);
    const Vec2 size = bounds.high - bounds.low;
    Transform& t = camera->transform();
    t.setPosition({(bounds.low.x + bounds.high.x) * 0.5f, (bounds.low.y + bounds.high.y) * 0.5f, t.position().z});
    // The size is half the view's height, so half the width is converted by the design aspect: at
    // 16:9, a box of 32 by 10 gives max(5, 9) = 9.
    camera->orthographicSize = std::max(size.y * 0.5f, size.x * 0.5f * kDesignHeight / kDesignWidth);
    return true;
}

}  // namespace ef::app
