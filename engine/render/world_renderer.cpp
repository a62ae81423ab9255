/*
 * Ties a renderer's registration to its lifetime and flattens transforms to 2D.
 */
#include "engine/render/world_renderer.h"

#include "engine/core/runtime.h"
#include "engine/render/render_system.h"

namespace ef {

void WorldRenderer::onCreated() {
    // The flag stays false without a RenderSystem, so onDestroyed then has nothing to remove.
    if (registered_) return;
    if (auto* rs = runtime().system<RenderSystem>()) {
        rs->add(*this);
        registered_ = true;
    }
}

void WorldRenderer::onDestroyed() {
    if (!registered_) return;
    if (auto* rs = runtime().system<RenderSystem>()) rs->remove(*this);
    registered_ = false;
}

Affine2 planeTransform(const Transform& t) {
    Vec3 p = t.localPosition(), s = t.localScale();
    Affine2 local = Affine2::trs({p.x, p.y}, t.localRotation().eulerZ(), {s.x, s.y});
    // The parent stands on the left, so the local transform applies first.
    return t.parent() ? planeTransform(*t.parent()) * local : local;
}

}  // namespace ef
