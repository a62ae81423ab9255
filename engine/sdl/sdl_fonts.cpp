/*
 * Opens TTF fonts on demand and measures or breaks text with them, keeping one handle per kind and
 * whole pixel size until destruction. measure() and lineHeight() get their handle from font() and
 * fall back to approx_ when it yields null. The const methods share scratch_ and lines_ as working
 * space, so a later call overwrites what an earlier one left there.
 */
#include "engine/sdl/sdl_fonts.h"

#include <algorithm>
#include <cmath>

#include <SDL_ttf.h>

#include "engine/core/log.h"

namespace ef {
namespace {

int pixels(float size) { return std::clamp(static_cast<int>(std::lround(size)), 1, 512); }

}  // namespace

SdlFonts::SdlFonts(FontPaths paths) : paths_(std::move(paths)) {
    ttfReady_ = TTF_Init() == 0;
    if (!ttfReady_) log::error(std::string("text: SDL_ttf failed to start: ") + TTF_GetError(), "render");
}

SdlFonts::~SdlFonts() {
    // Null entries are failed opens; the rest must be closed before TTF_Quit().
    for (auto& [key, f] : fonts_)
        if (f) TTF_CloseFont(f);
    if (ttfReady_) TTF_Quit();
}

FontKind SdlFonts::kindFor(FontKind requested, std::string_view utf8) {
    return requested == FontKind::Cjk ? FontKind::Cjk : fontFor(utf8);
}

TTF_Font* SdlFonts::font(FontKind kind, int pixelSize) const {
    if (!ttfReady_) return nullptr;
    auto key = std::make_pair(kind, pixelSize);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    const std::string& path = kind == FontKind::Cjk ? paths_.cjk : paths_.latin;
    TTF_Font* f = TTF_OpenFont(path.c_str(), pixelSize);
    bool& reported = reported_[kind == FontKind::Cjk ? 1 : 0];
    if (!f && !reported) {
        log::error("text: cannot open font " + path + ": " + TTF_GetError(), "render");
        reported = true;
    }
    // A failure is stored too, as null, so the file is not tried again for that size.
    fonts_.emplace(key, f);
    return f;
}

float SdlFonts::width(TTF_Font* f, std::string_view utf8) const {
    // SDL_ttf needs a terminated string, which a view does not promise.
    scratch_.assign(utf8);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(f, scratch_.c_str(), &w, &h) != 0) return 0;
    return static_cast<float>(w);
}

void SdlFonts::layout(TTF_Font* f, std::string_view utf8, float maxWidth, std::vector<TextLine>& out) const {
    layoutText(utf8, maxWidth, [this, f](std::string_view s) { return width(f, s); }, out);
}

Vec2 SdlFonts::measure(std::string_view utf8, FontKind kind, float pixelSize, float maxWidth) const {
    kind = kindFor(kind, utf8);
    TTF_Font* f = font(kind, pixels(pixelSize));
    if (!f) return approx_.measure(utf8, kind, pixelSize, maxWidth);
    // Fonts open at whole pixel sizes; scale the result to the size asked for.
    float ratio = pixelSize / static_cast<float>(pixels(pixelSize));
    // At size 10.4 the font opens at 10 and the ratio is 1.04, so a limit of 104 becomes 100 font
    // pixels and the result is scaled back up.
    layout(f, utf8, maxWidth > 0 ? maxWidth / ratio : 0, lines_);
    float widest = 0;
    for (const TextLine& l : lines_) widest = std::max(widest, l.width);
    return Vec2{widest, static_cast<float>(lines_.size()) * static_cast<float>(TTF_FontLineSkip(f))} * ratio;
}

float SdlFonts::lineHeight(FontKind kind, float pixelSize) const {
    TTF_Font* f = font(kind, pixels(pixelSize));
    if (!f) return approx_.lineHeight(kind, pixelSize);
    return static_cast<float>(TTF_FontLineSkip(f)) * pixelSize / static_cast<float>(pixels(pixelSize));
}

}  // namespace ef
