/*
 * Runs the desktop's real loop for three frames over a scene that holds only a camera, then saves
 * the last frame and reads it back to check its size and centre pixel.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <SDL_hints.h>

#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/sdl/sdl_desktop.h"
#include "tests/engine/sdl/offscreen_video.h"
#include "tests/engine/sdl/png_reader.h"

namespace ef {
namespace {

TEST(SdlDesktopTest, RunsFramesInAWindowAndWritesTheLastOneAsAPng) {
    test::useOffscreenVideo();
    Runtime runtime;
    auto* cam = runtime.createObject("camera").addComponent<Camera>();
    cam->background = {0, 0.5f, 0, 1};
    std::unique_ptr<SdlDesktop> desktop;
    // A machine that cannot open the window skips the test with the reason instead of failing it.
    try {
        desktop = std::make_unique<SdlDesktop>(runtime, SdlDesktop::Options{});
    } catch (const std::exception& e) {
        GTEST_SKIP() << e.what();
    }
    // Asked for before the first step, because the screenshot is taken only once the loop has
    // ended.
    desktop->render().keepPixels(true);
    int seen = 0;
    LoopOptions loop;
    loop.maxFrames = 3;
    loop.afterFrame = [&](int frame) { seen = frame; };
    RealTimeLoop running = desktop->loop(loop);
    while (running.step()) {
    }
    EXPECT_EQ(running.frames(), 3);
    EXPECT_EQ(seen, 3);

    std::string path = (std::filesystem::temp_directory_path() / "ef_desktop.png").string();
    ASSERT_TRUE(desktop->render().saveScreenshot(path));
    Image shot;
    ASSERT_TRUE(test::readPng(path, shot));
    std::filesystem::remove(path);
    EXPECT_EQ(shot.width, 1280);
    // Green 0.5 becomes 0.5 * 255 = 127.5, stored as 128.
    EXPECT_EQ(shot.at(640, 360), (Image::Pixel{0, 128, 0, 255}));
    EXPECT_TRUE(SDL_GetHintBoolean(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, SDL_FALSE))
        << "the first click into an unfocused window acts";
}

}  // namespace
}  // namespace ef
