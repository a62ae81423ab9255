#pragma once
// Draws a look (content/looks/*.json) at its object: scaled to `size` (or, when
// that is zero, to the object's DesignShape, or else to the look's own size),
// turned and scaled with the transform (a negative scale flips it), tinted by
// `color`. An Animator on the object may replace the frame, tint, scale and
// offset each frame (see animated_pose.h).
#include <string>

#include "engine/core/class_registry.h"
#include "engine/core/field_type.h"
#include "engine/render/world_renderer.h"

namespace ef {

class Look;

class LookRenderer : public WorldRenderer {
public:
    static constexpr const char* kClassName = "LookRenderer";
    static void describe(ClassBuilder<LookRenderer>& c);

    LookRef look;
    Color color;
    Vec2 size;           // world units; zero: from the design shape or the look
    std::string frame;   // frame of the look drawn over its base shapes; empty: "default"

    void submit(DrawList& list, LookLibrary& looks) override;
    // The size the look is drawn at (before the transform's scale).
    Vec2 drawSize(const Look& look) const;

private:
    const Look* cached_ = nullptr;
    const LookLibrary* library_ = nullptr;
    std::string cachedPath_;
};

}  // namespace ef
