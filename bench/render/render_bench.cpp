// Building a frame's draw list: time per frame and heap allocations per frame
// (expected 0 after the first frame).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "engine/core/content_paths.h"
#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/look_renderer.h"
#include "engine/render/render_system.h"

namespace {
// Atomic because operator new may run on any thread.
std::atomic<long long> g_allocations{0};
}  // namespace

// Replaces the global operator for the whole program, libraries' C++ allocations included; the
// default array form calls it too. Direct malloc calls are not counted.
void* operator new(std::size_t n) {
    ++g_allocations;
    // malloc(0) may return null, which would look like a failure here, so a zero size asks for one
    // byte.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// The replacements pair malloc with free; GCC sees only the operator names.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
// Sized deletes come here and must also free what malloc gave.
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace ef {
namespace {

const char* const kLooks[] = {"looks/fire_character.json", "looks/ice_character.json", "looks/box.json",
                              "looks/diamond_blue.json", "looks/ground.json", "looks/door_closed.json"};

void BM_DrawLevelFrame(benchmark::State& state) {
    // Set before the warm-up draw, which loads the looks by relative path.
    ContentPaths::setRoot(EF_CONTENT_DIR);
    Runtime runtime;
    auto& render = runtime.addSystem(std::make_unique<RenderSystem>());
    runtime.createObject("camera").addComponent<Camera>();
    for (int i = 0; i < state.range(0); ++i) {
        Object& o = runtime.createObject("sprite");
        // Rows of 20: i = 45 goes to (-5, -3).
        o.transform().setPosition({static_cast<float>(i % 20) - 10, static_cast<float>(i / 20) - 5, 0});
        auto* r = o.addComponent<LookRenderer>();
        r->look.path = kLooks[i % 6];
        // Mixes three sorting orders among the sprites, so that consecutive ones differ in order.
        r->sortingOrder = i % 3;
    }
    auto* beam = runtime.createObject("beam").addComponent<LineRenderer>();
    beam->points = {{-8, 0, 0}, {8, 0, 0}};
    beam->glowWidth = 0.3f;
    render.draw();  // warm-up: loads the looks, grows the buffers
    // Read after the warm-up, so loading and buffer growth stay out of the count.
    long long before = g_allocations;
    for (auto _ : state) render.draw();
    // kAvgIterations divides the total by the number of iterations.
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(g_allocations - before), benchmark::Counter::kAvgIterations);
    state.counters["vertices"] = static_cast<double>(render.lastFrame().vertices().size());
}
BENCHMARK(BM_DrawLevelFrame)->Arg(60)->Arg(300);

}  // namespace
}  // namespace ef

BENCHMARK_MAIN();
