/*
 * Places a look on its object and submits it to the draw list. submit() finds the look in the
 * library, lets an animated pose override it, and composes one matrix from the pose, the object's
 * transform and the size given by drawSize(). It resets the list's tint and transform before
 * returning.
 */
#include "engine/render/look_renderer.h"

#include <algorithm>

#include "engine/render/animated_pose.h"
#include "engine/render/look_library.h"

namespace ef {

void LookRenderer::describe(ClassBuilder<LookRenderer>& c) {
    c.field("look", &LookRenderer::look)
        .field("color", &LookRenderer::color)
        .field("size", &LookRenderer::size)
        .field("frame", &LookRenderer::frame);
    describeSorting(c);
}

Vec2 LookRenderer::drawSize(const Look& l) const {
    // Falls through only when both components are zero.
    if (size.x != 0 || size.y != 0) return size;
    const DesignShape& shape = object().designShape();
    if (shape.kind == DesignShape::Kind::Polygon && shape.points.size() >= 3) {
        Vec2 lo = shape.points.front(), hi = lo;
        for (Vec2 p : shape.points) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
        return hi - lo;
    }
    if ((shape.kind == DesignShape::Kind::Rectangle || shape.kind == DesignShape::Kind::Ellipse) &&
        shape.size.x > 0 && shape.size.y > 0)
        return shape.size;
    return l.size();
}

void LookRenderer::submit(DrawList& list, LookLibrary& looks) {
    if (!look) return;
    if (library_ != &looks || cachedPath_ != look.path) {
        cached_ = &looks.get(look.path);
        cachedPath_ = look.path;
        library_ = &looks;
    }
    const Look* drawn = cached_;
    std::string_view frameName = frame;
    Color tint = color;
    Affine2 local, shift;
    RenderPose pose;
    if (animatedPose(object(), pose)) {
        // A pose frame ending in .json swaps the whole look and keeps the renderer's frame name;
        // other non-empty text picks a frame of the current look.
        if (pose.frame.ends_with(".json")) drawn = &looks.get(pose.frame);
        else if (!pose.frame.empty()) frameName = pose.frame;
        tint = modulate(modulate(tint, pose.tint), {1, 1, 1, pose.alpha});
        local = Affine2::trs({}, 0, pose.scale);
        shift = Affine2::translation(pose.offset);
    }
    Vec2 target = drawSize(*drawn);
    Vec2 natural = drawn->size();
    // A 2x1 look with a 4x3 target is scaled by 2 and 3.
    Affine2 fit = Affine2::trs({}, 0, {target.x / natural.x, target.y / natural.y});
    list.setTint(tint);
    // Applied right to left. The offset comes last, so the object's rotation and scale do not
    // change it.
    drawn->draw(list, shift * planeTransform(transform()) * local * fit, frameName);
    list.setTint({});
    list.setTransform({});
}

}  // namespace ef
