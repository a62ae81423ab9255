// No pool, poison or diamond of a level lies under an on-screen control at any
// camera centre the level's camera bounds allow: each control's rectangle on the
// design canvas, swept over the bounds, must miss the world bounds of every such
// collider (a patrol's along its whole patrol). Each fault names the scene, the
// object and the control.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>

#include "engine/physics/collider2d.h"
#include "engine/physics/shape_set.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_rect.h"
#include "game/core/touch_button.h"
#include "game/level/camera_follow_player.h"
#include "game/mechanisms/around_me.h"
#include "game/mechanisms/kim_cuong.h"
#include "tests/game/scenarios/content_level.h"
#include "tests/game/scenarios/level_scenes.h"
#include "tests/game/scenarios/shipped_solutions.h"

namespace ef::game::test {
namespace {

// A sliver this thin under a control does not hide anything (3.6 design pixels).
constexpr float kSlack = 0.05f;

struct Area {
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;  // empty
    // Overlaps by more than `slack` on both axes.
    bool overlaps(const Area& o, float slack) const {
        return left + slack < o.right && o.left + slack < right && bottom + slack < o.top && o.bottom + slack < top;
    }
    void add(const Area& o) {
        left = std::min(left, o.left);
        right = std::max(right, o.right);
        bottom = std::min(bottom, o.bottom);
        top = std::max(top, o.top);
    }
};

std::string describe(const Area& a) {
    std::ostringstream s;
    s << "x " << a.left << " to " << a.right << ", y " << a.bottom << " to " << a.top;
    return s.str();
}

// Adds the world bounds of a collider's shapes to `a`.
void addBounds(const Collider2D& c, Area& a) {
    const Transform& t = c.transform();
    const Vec3 p = t.position(), s = t.lossyScale();
    const ShapeFrame frame{{p.x, p.y}, t.rotation().eulerZ() * 3.14159265358979f / 180.0f, {s.x, s.y}};
    ShapeSet shapes;
    c.buildShapes(frame, shapes);
    b2Transform identity;
    identity.SetIdentity();
    for (std::size_t i = 0; i < shapes.pieces().size(); ++i) {
        b2AABB box;
        shapes.shape(i).ComputeAABB(&box, identity, 0);
        a.add({box.lowerBound.x, box.upperBound.x, box.lowerBound.y, box.upperBound.y});
    }
}

// The area `a` of a patrolling object covers on its way between the ends of its patrol.
Area alongPatrol(const Object& object, const Area& a) {
    const aroundMe* patrol = object.getComponent<aroundMe>();
    if (!patrol || !patrol->pos1 || !patrol->pos2) return a;
    const Vec3 at = object.transform().position();
    Area swept;
    for (const ObjectRef& end : {patrol->pos1, patrol->pos2}) {
        const Vec3 d = end->transform().position() - at;
        swept.add({a.left + d.x, a.right + d.x, a.bottom + d.y, a.top + d.y});
    }
    return swept;
}

bool mustStayUncovered(const Collider2D& c) {
    const std::string& tag = c.object().tag();
    return tag == tags::kWater || tag == tags::kFirePool || tag == tags::kPoison || c.object().getComponent<KimCuong>();
}

class SceneControlsTest : public ContentLevelTest, public ::testing::WithParamInterface<std::string> {
protected:
    // The world area a control covers at some camera centre within the bounds.
    static Area sweptArea(const touchButton& control, const Camera& camera, const cameraFollowPlayer& bounds) {
        const Rect r = control.object().getComponent<UiRect>()->rect();
        const Vec3 centre = camera.transform().position();
        const Vec3 topLeft = camera.screenToWorld({r.x, r.y, bounds.camDis}) - centre;
        const Vec3 bottomRight = camera.screenToWorld({r.x + r.width, r.y + r.height, bounds.camDis}) - centre;
        return {bounds.lowX + topLeft.x, bounds.highX + bottomRight.x, bounds.lowY + bottomRight.y, bounds.highY + topLeft.y};
    }
};

TEST_P(SceneControlsTest, NoHazardOrDiamondUnderAControl) {
    const std::string& scene = GetParam();
    start(scene);
    frames(1);
    Camera* camera = Camera::main();
    ASSERT_TRUE(camera) << scene;
    const cameraFollowPlayer* bounds = camera->object().getComponent<cameraFollowPlayer>();
    ASSERT_TRUE(bounds) << scene << ": the main camera has no cameraFollowPlayer";
    std::vector<touchButton*> controls;
    std::vector<Collider2D*> colliders;
    for (Object* root : runtime.roots()) {
        root->getComponentsInChildren(controls);
        root->getComponentsInChildren(colliders);
    }
    ASSERT_FALSE(controls.empty()) << scene << " has no on-screen controls";
    std::map<const Object*, Area> shown;  // every collider of an object, as one area
    for (const Collider2D* c : colliders)
        if (c->isActiveAndEnabled() && mustStayUncovered(*c)) addBounds(*c, shown[&c->object()]);
    for (auto& [object, a] : shown) a = alongPatrol(*object, a);
    for (const touchButton* control : controls) {
        const Area swept = sweptArea(*control, *camera, *bounds);
        for (const auto& [object, a] : shown)
            EXPECT_FALSE(a.overlaps(swept, kSlack))
                << "scene " << scene << ": object \"" << object->name() << "\" (tag " << object->tag() << ", "
                << describe(a) << ") lies under the control " << control->object().name() << " (" << describe(swept)
                << " over the camera's bounds)";
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, SceneControlsTest, ::testing::ValuesIn(listedLevelScenes()), sceneTestName);

}  // namespace
}  // namespace ef::game::test
