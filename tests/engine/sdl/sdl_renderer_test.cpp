/*
 * Draws scenes and hand-made draw lists with the SDL renderer, offscreen or into a window, and
 * compares single pixels with positions worked out by hand. One path goes through the runtime and
 * its render system to a PNG that is read back; the other renders a DrawList directly and reads
 * the pixels from the renderer. The design canvas is 1280 by 720, and a default view shows 10
 * units of height, so one world unit covers 72 pixels.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <memory>

#include "engine/core/content_paths.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "engine/render/draw_source.h"
#include "engine/render/line_renderer.h"
#include "engine/render/look_renderer.h"
#include "engine/render/render_system.h"
#include "engine/sdl/sdl_renderer.h"
#include "engine/sdl/sdl_window.h"
#include "tests/engine/sdl/offscreen_video.h"
#include "tests/engine/sdl/png_reader.h"

namespace ef {
namespace {

using Pixel = Image::Pixel;
constexpr Pixel kRed{255, 0, 0, 255}, kYellow{255, 255, 0, 255}, kGreen{0, 255, 0, 255}, kWhite{255, 255, 255, 255},
    kBlue{0, 0, 255, 255}, kBlack{0, 0, 0, 255};

// Draws in screen space, so its rect is placed in design pixels from the top left and ignores the
// camera.
struct GreenCorner final : DrawSource {
    void submit(DrawList& list) override {
        list.setSortKey({DrawSpace::Screen, 0, 0});
        list.rect({0, 0, 100, 100}, {0, 1, 0, 1});
    }
};

std::string tempFile(const char* name) { return (std::filesystem::temp_directory_path() / name).string(); }

// A camera at the origin showing 5 units above and below (72 design pixels a unit).
Camera& addCamera(Runtime& runtime) {
    Object& o = runtime.createObject("camera");
    o.transform().setPosition({0, 0, -10});
    auto* cam = o.addComponent<Camera>();
    cam->background = {0, 0, 1, 1};
    return *cam;
}

// The size is in world units. A box of 2 by 2 covers 144 by 144 pixels.
LookRenderer& addBox(Runtime& runtime, Vec2 size, Color color, int order) {
    auto* r = runtime.createObject("box").addComponent<LookRenderer>();
    r->look.path = "looks/box.json";
    r->size = size;
    r->color = color;
    r->sortingOrder = order;
    return *r;
}

TEST(SdlRendererTest, ScreenshotOfASceneHasItsColoursAtKnownPixels) {
    // The look path in addBox is relative and is looked up under this root.
    ContentPaths::setRoot(EF_TEST_DATA_DIR);
    Runtime runtime;
    auto& render = runtime.addSystem(std::make_unique<RenderSystem>(SdlRenderer::offscreen()));
    addCamera(runtime);
    addBox(runtime, {2, 2}, {1, 0, 0, 1}, 1);     // red over
    addBox(runtime, {4, 4}, {1, 1, 0, 1}, 0);     // yellow, submitted later but under
    auto* line = runtime.createObject("line").addComponent<LineRenderer>();
    // At y = -3 the line runs 3 * 72 = 216 pixels below the centre, in row 576, clear of the
    // yellow box, which ends at row 504.
    line->points = {{-8, -3, 0}, {8, -3, 0}};
    line->width = 0.2f;
    GreenCorner corner;
    render.addSource(corner);

    runtime.frame(1.0 / 60);
    std::string path = tempFile("ef_render_scene.png");
    ASSERT_TRUE(render.saveScreenshot(path));
    Image shot;
    ASSERT_TRUE(test::readPng(path, shot));
    std::filesystem::remove(path);
    ASSERT_EQ(shot.width, 1280);
    ASSERT_EQ(shot.height, 720);
    EXPECT_EQ(shot.at(640, 360), kRed);
    // 108 pixels lie beyond the red box's half width of 72 but within the yellow one's 144.
    EXPECT_EQ(shot.at(640 + 108, 360), kYellow);  // 1.5 units right of the centre
    EXPECT_EQ(shot.at(640, 360 + 3 * 72), kWhite);
    EXPECT_EQ(shot.at(50, 50), kGreen);
    EXPECT_EQ(shot.at(1200, 700), kBlue);
    // The source is a local that dies before the runtime does, so it is taken out of the render
    // system first.
    render.removeSource(corner);
}

TEST(SdlRendererTest, ScreenshotWithoutPixelsFailsWithAReason) {
    Runtime runtime;
    auto& render = runtime.addSystem(std::make_unique<RenderSystem>());  // null backend
    runtime.frame(1.0 / 60);
    // Capturing starts after the frame, so the single line counted below comes from the failed
    // screenshot.
    log::Capture capture;
    EXPECT_FALSE(render.saveScreenshot(tempFile("ef_never.png")));
    EXPECT_FALSE(std::filesystem::exists(tempFile("ef_never.png")));
    EXPECT_EQ(capture.lines().size(), 1u);

    // An offscreen backend that has drawn a frame, writing to a folder that does not exist.
    render.setBackend(SdlRenderer::offscreen(64, 36));
    // With a frame drawn there are pixels to save, which leaves the missing folder as the cause of
    // the failure.
    runtime.frame(1.0 / 60);
    EXPECT_FALSE(render.saveScreenshot("/nonexistent-folder/shot.png"));
}

TEST(SdlRendererTest, DrawsLatinAndCjkText) {
    auto renderer = SdlRenderer::offscreen();
    DrawList list;
    list.begin({});
    list.setSortKey({DrawSpace::Screen, 0, 0});
    TextRun style;
    style.pixelSize = 48;
    style.color = {1, 1, 1, 1};
    style.box = {100, 100, 400, 80};
    list.text("Ember", style);
    style.box = {100, 300, 400, 80};
    style.font = FontKind::Cjk;
    list.text("开始复活", style);
    renderer->render(list);
    Image img;
    ASSERT_TRUE(renderer->readPixels(img));
    // Counts the pixels with red above 128 in a half-open area. White text is searched for this
    // way, as exact glyph shapes depend on the font.
    auto lit = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += img.at(x, y).r > 128;
        return n;
    };
    EXPECT_GT(lit(100, 100, 500, 180), 200);
    EXPECT_GT(lit(100, 300, 500, 380), 200);
    // Nothing may be lit to the right of both text boxes, which end at x = 500.
    EXPECT_EQ(lit(600, 100, 1280, 720), 0);

    // Measured sizes: CJK glyphs are about one em wide; wrapping adds lines.
    const TextMeasurer& m = renderer->textMeasurer();
    Vec2 cjk = m.measure("开始复活", FontKind::Cjk, 48);
    // Four glyphs at 48 pixels make 192, with 16 pixels of slack for the font's own spacing.
    EXPECT_NEAR(cjk.x, 4 * 48, 16);
    Vec2 oneLine = m.measure("Ember and Frost", FontKind::Latin, 30);
    // At 70 percent of its one-line width the text has to break once, so the height doubles
    // exactly.
    Vec2 wrapped = m.measure("Ember and Frost", FontKind::Latin, 30, oneLine.x * 0.7f);
    EXPECT_LT(wrapped.x, oneLine.x * 0.7f);
    EXPECT_FLOAT_EQ(wrapped.y, 2 * oneLine.y);
}

TEST(SdlRendererTest, WindowUnderTheOffscreenDriverLetterboxesTheCanvas) {
    test::useOffscreenVideo();
    std::shared_ptr<SdlWindow> window;
    try {
        // The window is wider than the 1280 by 720 canvas, which leaves (1600 - 1280) / 2 = 160
        // pixels for a bar on each side.
        window = std::make_shared<SdlWindow>(SdlWindow::Options{"test", 1600, 720, false});
    } catch (const std::exception& e) {
        GTEST_SKIP() << e.what();
    }
    auto renderer = SdlRenderer::forWindow(window, false);
    renderer->keepPixels(true);
    DrawList list;
    View view;
    view.background = {1, 0, 0, 1};
    list.begin(view);
    // 100 units are 7200 pixels, far past the canvas edge at x = 1440, so the right bar stays
    // black only if the drawing is clipped.
    list.rect({0, -5, 100, 10}, {1, 1, 1, 1});  // world: the right half of the view
    renderer->render(list);
    Image img;
    ASSERT_TRUE(renderer->readPixels(img));
    ASSERT_EQ(img.width, 1600);
    EXPECT_EQ(img.at(80, 360), kBlack);     // bar
    EXPECT_EQ(img.at(400, 360), kRed);      // canvas, left half
    EXPECT_EQ(img.at(1200, 360), kWhite);   // canvas, right half
    EXPECT_EQ(img.at(1520, 360), kBlack);   // the world rect is clipped to the canvas
    // The window point just past the left bar is the canvas origin.
    EXPECT_EQ(window->toDesign({160, 0}), (Vec2{0, 0}));
}

}  // namespace
}  // namespace ef
