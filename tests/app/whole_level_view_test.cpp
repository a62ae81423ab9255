/*
 * Loads a real level, reframes the main camera with frameWholeLevel and checks that named objects
 * and diamonds fall inside the resulting view and that no UiCanvas is found.
 */
#include <gtest/gtest.h>

#include "app/emberfrost/whole_level_view.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_canvas.h"
#include "game/mechanisms/kim_cuong.h"
#include "tests/game/scenarios/content_level.h"

namespace ef::game::test {
namespace {

using WholeLevelViewTest = ContentLevelTest;

// Half the width follows from the design aspect ratio. Points on the edge count as inside, and
// only an object's position is tested, not its extent.
bool inView(const View& v, Vec2 p) {
    const float halfWidth = v.halfHeight * kDesignWidth / kDesignHeight;
    return std::fabs(p.x - v.center.x) <= halfWidth && std::fabs(p.y - v.center.y) <= v.halfHeight;
}

// easy-02's lift, door and walls lie beyond the camera's first view.
TEST_F(WholeLevelViewTest, ShowsBothWallsTheDoorAndEveryDiamondWithoutTheCanvases) {
    start("easy-02");
    frames(2);
    ASSERT_TRUE(app::frameWholeLevel(runtime));
    const View view = Camera::main()->view();
    for (const char* name : {"wall left", "wall right", "door"}) {
        const Object* o = runtime.find(name);
        ASSERT_TRUE(o) << name;
        EXPECT_TRUE(inView(view, o->transform().position().xy())) << name;
    }
    int diamonds = 0;
    // Looks at root objects only; a diamond parented to another object would be skipped.
    for (Object* root : runtime.roots())
        if (root->live() && root->getComponent<KimCuong>()) {
            ++diamonds;
            EXPECT_TRUE(inView(view, root->transform().position().xy())) << root->name();
        }
    // Without this, a level with no diamonds would pass the loop unchecked.
    EXPECT_GT(diamonds, 0);
    EXPECT_EQ(runtime.findComponent<UiCanvas>(), nullptr) << "the on-screen controls are hidden";
}

}  // namespace
}  // namespace ef::game::test
