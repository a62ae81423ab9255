/*
 * Collects a frame's drawing from world renderers and draw sources into one reused list, then
 * gives it to the backend. The renderers and sources are held as plain pointers that their owners
 * must remove in time. The backend is never null, since a missing one becomes a NullRenderer, so
 * other methods use it unchecked.
 */
#include "engine/render/render_system.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/draw_source.h"
#include "engine/render/png.h"
#include "engine/render/world_renderer.h"

namespace ef {

RenderSystem::RenderSystem(std::unique_ptr<Renderer> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<NullRenderer>()) {}

RenderSystem::~RenderSystem() = default;

void RenderSystem::setBackend(std::unique_ptr<Renderer> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<NullRenderer>();
}

void RenderSystem::addSource(DrawSource& source) {
    // Adding a source twice has no effect, so it submits once per frame.
    if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) sources_.push_back(&source);
}

void RenderSystem::removeSource(DrawSource& source) { std::erase(sources_, &source); }

void RenderSystem::add(WorldRenderer& r) { renderers_.push_back(&r); }

void RenderSystem::remove(WorldRenderer& r) { std::erase(renderers_, &r); }

void RenderSystem::draw() {
    // Returning before begin() leaves the previous frame's list in place for lastFrame().
    if (!drawing_) return;
    const Camera* camera = Camera::main();
    list_.begin(camera ? camera->view() : View{});
    // Without a camera the world is not shown; screen-space sources still draw.
    if (camera) {
        for (WorldRenderer* r : renderers_) {
            if (!r->isActiveAndEnabled()) continue;
            // Set before submit(), so the key is in place when the renderer adds its shapes.
            list_.setSortKey(r->sortKey());
            r->submit(list_, looks_);
        }
    }
    for (DrawSource* s : sources_) s->submit(list_);
    backend_->render(list_);
}

bool RenderSystem::saveScreenshot(const std::string& path) {
    if (!backend_->readPixels(pixels_)) {
        log::error("screenshot: the renderer has no pixels to write to " + path, "render");
        return false;
    }
    return writePng(path, pixels_);
}

}  // namespace ef
