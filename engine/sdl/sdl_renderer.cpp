/*
 * Draws a DrawList with an SDL renderer, either into a window or onto an offscreen surface,
 * depending on which factory made it. render() fits the letterboxed canvas to the output, converts
 * the triangle vertices, then walks the commands in list order, setting the clip and drawing
 * triangles or text. It sets box_ and canvas_ first because the helpers rely on them. A non-null
 * surface_ marks the offscreen case, which decides how a frame ends and where readPixels() gets
 * its data.
 */
#include "engine/sdl/sdl_renderer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/core/log.h"
#include "engine/sdl/sdl_text_cache.h"
#include "engine/sdl/sdl_window.h"

namespace ef {
namespace {

Uint8 channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

SDL_Color sdlColor(Color c) { return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)}; }

}  // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::forWindow(std::shared_ptr<SdlWindow> window, bool vsync) {
    Uint32 flags = vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    SDL_Renderer* r = SDL_CreateRenderer(window->handle(), -1, flags);
    // The fallback does not ask for vsync, so the flag is read back from the renderer below
    // instead of being assumed from the request.
    if (!r) r = SDL_CreateRenderer(window->handle(), -1, SDL_RENDERER_SOFTWARE);
    if (!r) throw std::runtime_error(std::string("renderer: SDL offers no renderer: ") + SDL_GetError());
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(r, &info);
    bool synced = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    log::info(std::string("renderer: ") + info.name + (synced ? " with vsync" : " without vsync"), "render");
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(r, nullptr, std::move(window), synced));
}

std::unique_ptr<SdlRenderer> SdlRenderer::offscreen(int width, int height) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) throw std::runtime_error(std::string("renderer: cannot make an offscreen surface: ") + SDL_GetError());
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    if (!r) {
        // Copied first, as freeing the surface could replace SDL's error text.
        std::string reason = SDL_GetError();
        SDL_FreeSurface(s);
        throw std::runtime_error("renderer: cannot make a software renderer: " + reason);
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(r, s, nullptr, false));
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface, std::shared_ptr<SdlWindow> window, bool vsync)
    : window_(std::move(window)), surface_(surface), renderer_(renderer), vsync_(vsync),
      text_(std::make_unique<SdlTextCache>(renderer)) {
    // Untextured triangles use this mode, and SDL's default of no blending would draw translucent
    // ones opaque.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlRenderer::~SdlRenderer() {
    text_.reset();  // textures go before their renderer
    SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

void SdlRenderer::render(const DrawList& list) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    box_ = Letterbox::fit(static_cast<float>(w), static_cast<float>(h));
    canvas_ = box_.canvas();

    // The previous frame's last clip is still set and would cut the background fill.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_Color bg = sdlColor(list.view().background);
    SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
    SDL_FRect canvas{canvas_.x, canvas_.y, canvas_.width, canvas_.height};
    SDL_RenderFillRectF(renderer_, &canvas);

    convertVertices(list);
    const auto& indices = list.indices();
    for (const DrawCommand& cmd : list.commands()) {
        setClip(cmd);
        if (cmd.kind == DrawCommand::Kind::Text) {
            drawText(list, cmd);
        } else if (cmd.count > 0) {
            SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()),
                               reinterpret_cast<const int*>(indices.data() + cmd.first), static_cast<int>(cmd.count));
        }
    }
    text_->endFrame();
    // A window's frame has to be read before it is presented, since the back buffer's contents are
    // undefined afterwards. A surface keeps its pixels, so readPixels() fetches them when asked.
    hasPixels_ = surface_ ? true : keepPixels_ && readBack(pixels_);
    if (!surface_) SDL_RenderPresent(renderer_);
    else SDL_RenderFlush(renderer_);
}

void SdlRenderer::convertVertices(const DrawList& list) {
    const auto& in = list.vertices();
    // Kept at the same positions as in the list, because the indices are passed to SDL unchanged.
    vertices_.resize(in.size());
    const View& view = list.view();
    for (const DrawCommand& cmd : list.commands()) {
        if (cmd.kind != DrawCommand::Kind::Triangles) continue;
        bool world = cmd.key.space == DrawSpace::World;
        for (std::uint32_t i = cmd.firstVertex; i < cmd.firstVertex + cmd.vertexCount; ++i) {
            Vec2 p = in[i].position;
            p = box_.toWindow(world ? view.worldToScreen(p) : p);
            vertices_[i] = SDL_Vertex{{p.x, p.y}, sdlColor(in[i].color), {0, 0}};
        }
    }
}

// Intersects the command's clip with the canvas, so drawing stays out of the bars, and rounds
// outwards: 10.4 to 20.2 becomes x 10 and width 21 - 10 = 11. Where the two do not overlap, a
// negative width or height becomes 0.
void SdlRenderer::setClip(const DrawCommand& cmd) {
    Rect r = cmd.clipped ? box_.toWindow(cmd.clip) : canvas_;
    float x0 = std::max(r.x, canvas_.x), y0 = std::max(r.y, canvas_.y);
    float x1 = std::min(r.x + r.width, canvas_.x + canvas_.width), y1 = std::min(r.y + r.height, canvas_.y + canvas_.height);
    SDL_Rect clip{static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)),
                  std::max(0, static_cast<int>(std::ceil(x1) - std::floor(x0))),
                  std::max(0, static_cast<int>(std::ceil(y1) - std::floor(y0)))};
    SDL_RenderSetClipRect(renderer_, &clip);
}

void SdlRenderer::drawText(const DrawList& list, const DrawCommand& cmd) {
    const TextRun& run = list.texts()[cmd.first];
    std::string_view text = list.textOf(run);
    const View& view = list.view();
    bool world = cmd.key.space == DrawSpace::World;
    // The box in design pixels (world boxes have their corner at the bottom left).
    float unit = world ? view.pixelsPerUnit() : 1.0f;
    Vec2 topLeft = world ? view.worldToScreen({run.box.x, run.box.y + run.box.height}) : run.box.min();
    Rect box = box_.toWindow(Rect{topLeft.x, topLeft.y, run.box.width * unit, run.box.height * unit});
    // The font is opened at its final window size instead of being scaled: 0.5 units at 100 pixels
    // per unit and scale 1.5 is 75.
    int size = std::clamp(static_cast<int>(std::lround(run.pixelSize * unit * box_.scale)), 1, 512);
    FontKind kind = SdlFonts::kindFor(run.font, text);
    TTF_Font* font = fonts_.font(kind, size);
    if (!font) return;
    fonts_.layout(font, text, run.wrap ? box.width : 0, lines_);
    float lineSkip = static_cast<float>(TTF_FontLineSkip(font));
    float total = lineSkip * static_cast<float>(lines_.size());
    // Aligned by the height of all lines together: in a box at y 20 of height 100, 40 of text in
    // the middle starts at 50. Middle text taller than the box sticks out evenly at both ends.
    float y = run.vAlign == VAlign::Top      ? box.y
              : run.vAlign == VAlign::Middle ? box.y + (box.height - total) * 0.5f
                                             : box.y + box.height - total;
    SDL_Color c = sdlColor(run.color);
    for (const TextLine& line : lines_) {
        SdlTextCache::Line t = text_->get(font, kind, size, text.substr(line.first, line.count));
        if (t.texture) {
            float w = static_cast<float>(t.width);
            float x = run.hAlign == HAlign::Left     ? box.x
                      : run.hAlign == HAlign::Center ? box.x + (box.width - w) * 0.5f
                                                     : box.x + box.width - w;
            // get() is not told the colour, so the texture must be tinted before each copy.
            SDL_SetTextureColorMod(t.texture, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(t.texture, c.a);
            // Whole pixels keep the glyphs from being resampled and blurred.
            SDL_FRect dst{std::round(x), std::round(y), w, static_cast<float>(t.height)};
            SDL_RenderCopyF(renderer_, t.texture, nullptr, &dst);
        }
        y += lineSkip;
    }
}

bool SdlRenderer::readBack(Image& out) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (w <= 0 || h <= 0) return false;
    out.width = w;
    out.height = h;
    out.rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    SDL_RenderSetClipRect(renderer_, nullptr);
    // Rows are packed with no padding, so the pitch is 4 bytes times the width.
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), w * 4) != 0) {
        log::error(std::string("screenshot: cannot read the frame back: ") + SDL_GetError(), "render");
        return false;
    }
    return true;
}

bool SdlRenderer::readPixels(Image& out) {
    if (!hasPixels_) return false;
    if (surface_) return readBack(out);
    // A window returns the copy made in render(), which exists only if keepPixels_ was set for
    // that frame.
    out = pixels_;
    return true;
}

}  // namespace ef
