#pragma once
// Draws DrawLists with an SDL_Renderer: into the desktop window (letterboxed,
// vsync'd where the driver can) or into a software surface that needs no video
// driver at all (headless screenshots). Text goes through SDL_ttf.
#include <memory>
#include <vector>

#include "engine/render/letterbox.h"
#include "engine/render/renderer.h"
#include "engine/sdl/sdl_fonts.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Vertex;

namespace ef {

class SdlTextCache;
class SdlWindow;

class SdlRenderer final : public Renderer {
public:
    // Draws into `window`, which the renderer keeps alive. Throws std::runtime_error
    // when SDL offers no renderer.
    static std::unique_ptr<SdlRenderer> forWindow(std::shared_ptr<SdlWindow> window, bool vsync = true);
    // Draws into a software surface of the given size (always keeps its pixels).
    static std::unique_ptr<SdlRenderer> offscreen(int width = static_cast<int>(kDesignWidth),
                                                  int height = static_cast<int>(kDesignHeight));
    ~SdlRenderer() override;

    void render(const DrawList& list) override;
    void keepPixels(bool on) override { keepPixels_ = on; }
    bool readPixels(Image& out) override;
    const TextMeasurer& textMeasurer() const override { return fonts_; }

    bool vsync() const { return vsync_; }
    // Where the canvas lay in the output of the last frame.
    const Letterbox& letterbox() const { return box_; }

private:
    SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface, std::shared_ptr<SdlWindow> window, bool vsync);
    void convertVertices(const DrawList& list);
    void setClip(const DrawCommand& cmd);
    void drawText(const DrawList& list, const DrawCommand& cmd);
    bool readBack(Image& out);

    std::shared_ptr<SdlWindow> window_;
    SDL_Surface* surface_ = nullptr;  // offscreen target, else null
    SDL_Renderer* renderer_ = nullptr;
    bool vsync_ = false;
    SdlFonts fonts_;
    std::unique_ptr<SdlTextCache> text_;
    Letterbox box_;
    Rect canvas_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<TextLine> lines_;
    Image pixels_;
    bool keepPixels_ = false;
    bool hasPixels_ = false;
};

}  // namespace ef
