/*
 * Runs whole frames of a Runtime with a RenderSystem and checks which draw commands reach the
 * renderer and in what order. A recording renderer takes the place of a real one and leaves the
 * commands of the latest frame in the fixture's drawn vector. Look renderers, line renderers and
 * cameras are components of runtime objects, while screen sources are registered by reference and
 * have to be removed before they go out of scope. The last two tests run no frame; they question a
 * look renderer and the camera directly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/content_paths.h"
#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "engine/render/draw_source.h"
#include "engine/render/line_renderer.h"
#include "engine/render/look_renderer.h"
#include "engine/render/render_system.h"

namespace ef {
namespace {

// Keeps a copy of what each frame asked it to draw.
class RecordingRenderer final : public Renderer {
public:
    // The render system takes ownership of the renderer, so the commands go into a vector outside
    // it that the test can still read.
    explicit RecordingRenderer(std::vector<DrawCommand>& commands) : commands_(commands) {}
    // Assigns rather than appends, so drawn never mixes two frames.
    void render(const DrawList& list) override { commands_ = list.commands(); }
    bool readPixels(Image&) override { return false; }
    const TextMeasurer& textMeasurer() const override { return measurer_; }

private:
    std::vector<DrawCommand>& commands_;
    ApproxTextMeasurer measurer_;
};

// Sets its own sort key, so the box lands in screen space whatever key the previous submission
// left behind.
struct ScreenBox final : DrawSource {
    void submit(DrawList& list) override {
        list.setSortKey({DrawSpace::Screen, 0, 0});
        list.rect({0, 0, 10, 10}, {});
    }
};

class RenderSystemTest : public ::testing::Test {
protected:
    RenderSystemTest() {
        // Comes before any sprite is made, since looks/square.json is resolved against this root.
        ContentPaths::setRoot(EF_TEST_DATA_DIR);
        render = &runtime.addSystem(std::make_unique<RenderSystem>(std::make_unique<RecordingRenderer>(drawn)));
        Object& camObject = runtime.createObject("camera");
        camObject.setTag("MainCamera");
        // Off the origin in x and y, so a conversion that forgot the camera position would give
        // wrong numbers.
        camObject.transform().setPosition({2, 1, -10});
        camera = camObject.addComponent<Camera>();
    }
    // The runtime owns the object and its component; the reference lets a test adjust a renderer
    // that stays in the scene.
    LookRenderer& sprite(const char* name, int order, const char* look = "looks/square.json") {
        auto* r = runtime.createObject(name).addComponent<LookRenderer>();
        r->look.path = look;
        r->sortingOrder = order;
        return *r;
    }

    Runtime runtime;
    std::vector<DrawCommand> drawn;
    RenderSystem* render = nullptr;
    Camera* camera = nullptr;
};

TEST_F(RenderSystemTest, DrawsLiveRenderersBySortingOrderUnderTheScreenSources) {
    ScreenBox box;
    render->addSource(box);
    sprite("front", 3);
    LookRenderer& back = sprite("back", -1);
    LookRenderer& hidden = sprite("hidden", 0);
    LookRenderer& off = sprite("off", 1);
    auto* beam = runtime.createObject("beam").addComponent<LineRenderer>();
    beam->points = {{0, 0, 0}, {5, 0, 0}};
    // Between the sprites at -1 and 3, so lines and looks have to be sorted together and not one
    // kind after the other.
    beam->sortingOrder = 2;
    // Two ways to switch a renderer off: through its object here and through the component itself
    // below. Neither may leave a command.
    hidden.object().setActive(false);
    off.setEnabled(false);

    runtime.frame(1.0 / 60);
    std::vector<std::pair<DrawSpace, int>> keys;
    for (const DrawCommand& c : drawn) keys.emplace_back(c.key.space, c.key.order);
    EXPECT_EQ(keys, (std::vector<std::pair<DrawSpace, int>>{
                        {DrawSpace::World, -1}, {DrawSpace::World, 2}, {DrawSpace::World, 3}, {DrawSpace::Screen, 0}}));

    // A destroyed renderer is gone from the next frame.
    runtime.destroy(back.object());
    runtime.frame(1.0 / 60);  // destroyed at the end of this frame
    runtime.frame(1.0 / 60);
    // With the sprite at -1 gone, the line at 2 is the first command.
    EXPECT_EQ(drawn.front().key.order, 2);
    // The box is a local of this test while the system lives on in the fixture, so the system must
    // let go of it first.
    render->removeSource(box);
}

TEST_F(RenderSystemTest, WithoutACameraOnlyScreenSourcesDraw) {
    ScreenBox box;
    render->addSource(box);
    sprite("sprite", 0);
    runtime.destroy(camera->object());
    runtime.frame(1.0 / 60);
    // The camera survives until the end of the first frame, so this second one is the first drawn
    // without it.
    runtime.frame(1.0 / 60);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].key.space, DrawSpace::Screen);
    render->removeSource(box);
}

TEST_F(RenderSystemTest, LookSizeComesFromTheRendererThenTheDesignShapeThenTheLook) {
    LookRenderer& r = sprite("sized", 0);
    const Look& look = render->looks().get(r.look.path);
    // The three sources are added one after another without clearing the earlier ones, so each
    // step shows that the new source wins.
    EXPECT_EQ(r.drawSize(look), (Vec2{2, 1}));  // the file's own size
    DesignShape shape;
    shape.kind = DesignShape::Kind::Rectangle;
    shape.size = {4, 3};
    r.object().setDesignShape(shape);
    EXPECT_EQ(r.drawSize(look), (Vec2{4, 3}));
    r.size = {1, 5};
    EXPECT_EQ(r.drawSize(look), (Vec2{1, 5}));
}

TEST_F(RenderSystemTest, CameraConvertsBetweenDesignPixelsAndTheWorld) {
    camera->orthographicSize = 4;  // 90 design pixels per unit
    Vec3 centre = camera->screenToWorld({640, 360, 10});
    EXPECT_EQ(centre, (Vec3{2, 1, 0}));  // depth 10 in front of a camera at z = -10
    // Design y grows downwards, so 720 is the bottom edge: 1 - 4 = -3 in the world, and x = 0 lies
    // 640 / 90 units left of the camera.
    Vec3 corner = camera->screenToWorld({0, 720, 10});
    EXPECT_NEAR(corner.x, 2 - 640.0f / 90, 1e-5f);
    EXPECT_NEAR(corner.y, 1 - 4, 1e-5f);
    // An off-centre point with its own depth must survive the round trip, including z, which holds
    // the distance from the camera.
    Vec3 back = camera->worldToScreen(camera->screenToWorld({123, 456, 7}));
    EXPECT_NEAR(back.x, 123, 1e-3f);
    EXPECT_NEAR(back.y, 456, 1e-3f);
    EXPECT_NEAR(back.z, 7, 1e-5f);

    // The tagged camera wins over an earlier untagged one.
    Object& other = runtime.createObject("other");
    auto* otherCamera = other.addComponent<Camera>();
    camera->object().setTag("Untagged");
    other.setTag("MainCamera");
    EXPECT_EQ(Camera::main(), otherCamera);
    other.setTag("Untagged");
    EXPECT_EQ(Camera::main(), camera);  // no tag: the first live camera
    // An inactive camera is passed over, although it was created first.
    camera->object().setActive(false);
    EXPECT_EQ(Camera::main(), otherCamera);
}

}  // namespace
}  // namespace ef
