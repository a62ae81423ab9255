#pragma once
// Drawing: each frame builds the DrawList from the main camera's view, the live
// look and line renderers and the registered draw sources, and hands it to the
// backend. Screenshots write the last rendered frame as a PNG.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/system.h"
#include "engine/render/draw_list.h"
#include "engine/render/look_library.h"
#include "engine/render/renderer.h"

namespace ef {

class DrawSource;
class WorldRenderer;

class RenderSystem final : public System {
public:
    // Without a backend the system draws into a NullRenderer. Look paths are
    // content-relative (ContentPaths).
    explicit RenderSystem(std::unique_ptr<Renderer> backend = nullptr);
    ~RenderSystem() override;

    void setBackend(std::unique_ptr<Renderer> backend);
    Renderer& backend() { return *backend_; }
    const TextMeasurer& textMeasurer() const { return backend_->textMeasurer(); }
    LookLibrary& looks() { return looks_; }

    // Sources stay registered until removed; they must outlive their registration.
    void addSource(DrawSource& source);
    void removeSource(DrawSource& source);

    // The list of the last frame (kept until the next frame begins).
    const DrawList& lastFrame() const { return list_; }

    // Keeps the backend's pixels of every frame from now on (needed by window
    // backends before saveScreenshot).
    void keepPixels(bool on) { backend_->keepPixels(on); }
    // Writes the last rendered frame to `path` as a PNG; false (with a logged
    // error) when the backend has no pixels or the file cannot be written.
    bool saveScreenshot(const std::string& path);

    void draw() override;
    // Off: frames draw nothing (headless runs without a screenshot); on by default.
    void setDrawing(bool on) { drawing_ = on; }
    bool drawing() const { return drawing_; }

    // World renderers register themselves while they exist.
    void add(WorldRenderer& r);
    void remove(WorldRenderer& r);

private:
    std::unique_ptr<Renderer> backend_;
    LookLibrary looks_;
    DrawList list_;
    std::vector<WorldRenderer*> renderers_;
    std::vector<DrawSource*> sources_;
    Image pixels_;
    bool drawing_ = true;
};

}  // namespace ef
