// The game executable.
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

#include "app/emberfrost/game_app.h"
#include "app/emberfrost/options.h"

#ifdef __EMSCRIPTEN__
namespace {
// The browser owns the loop: one frame per animation frame, the app on the heap
// (main's stack is gone once the loop is set).
void browserFrame(void* arg) {
    auto* app = static_cast<ef::app::GameApp*>(arg);
    if (app->frame()) return;
    emscripten_cancel_main_loop();
    int code = app->finish();
    delete app;
    emscripten_force_exit(code);
}
}  // namespace
#endif

int main(int argc, char** argv) {
    ef::app::Options options;
    if (auto code = ef::app::parseOptions(argc, argv, options)) return *code;
#ifdef __EMSCRIPTEN__
    auto* app = new ef::app::GameApp(std::move(options));
    if (!app->start()) return 1;
    emscripten_set_main_loop_arg(browserFrame, app, 0, true);
    return 0;
#else
    ef::app::GameApp app(std::move(options));
    return app.run();
#endif
}
