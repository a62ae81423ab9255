#pragma once
// Base of components drawn in world space (looks, lines, world text). While it
// exists a renderer is registered with the runtime's RenderSystem, which asks
// every active and enabled one to submit itself each frame.
#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "engine/render/draw_list.h"

namespace ef {

class LookLibrary;

class WorldRenderer : public Component {
public:
    int sortingLayer = 0;
    int sortingOrder = 0;

    void onCreated() override;
    void onDestroyed() override;

    // Adds this renderer's triangles to `list`; the sort key is already set.
    virtual void submit(DrawList& list, LookLibrary& looks) = 0;
    SortKey sortKey() const { return {DrawSpace::World, sortingLayer, sortingOrder}; }

    // The sorting fields, for the describe() of each renderer class.
    template <class T>
    static void describeSorting(ClassBuilder<T>& c) {
        c.field("sortingLayer", static_cast<int T::*>(&WorldRenderer::sortingLayer))
            .field("sortingOrder", static_cast<int T::*>(&WorldRenderer::sortingOrder));
    }

private:
    bool registered_ = false;
};

// The world transform of `t` in the plane: position, rotation about z, scale.
Affine2 planeTransform(const Transform& t);

}  // namespace ef
