#pragma once
// A polyline in world space (or in the object's space when useWorldSpace is
// false), with an optional translucent glow drawn under it (laser beams).
#include <vector>

#include "engine/core/class_registry.h"
#include "engine/render/world_renderer.h"

namespace ef {

class LineRenderer : public WorldRenderer {
public:
    static constexpr const char* kClassName = "LineRenderer";
    static void describe(ClassBuilder<LineRenderer>& c);

    std::vector<Vec3> points;
    float width = 0.1f;
    Color color;
    float glowWidth = 0;  // 0: no glow
    Color glowColor{1, 1, 1, 0.35f};
    bool useWorldSpace = true;
    bool loop = false;

    int positionCount() const { return static_cast<int>(points.size()); }
    void setPositionCount(int n) { points.resize(n > 0 ? static_cast<std::size_t>(n) : 0); }
    // Out-of-range indices are ignored (read as the origin).
    void setPosition(int index, Vec3 p);
    Vec3 position(int index) const;

    void submit(DrawList& list, LookLibrary& looks) override;

private:
    std::vector<Vec2> plane_;  // reused each frame
};

}  // namespace ef
