/*
 * Renders lines of text into white SDL textures and hands out the same texture again while a line
 * keeps being drawn. get() stamps an entry with the current frame number; endFrame() destroys
 * entries whose stamp has grown too old, then advances the number. The cache owns the textures, so
 * a returned Line holds only until its entry is evicted or replaced, or the cache is destroyed,
 * which must happen while the renderer still exists.
 */
#include "engine/sdl/sdl_text_cache.h"

#include <functional>

#include <SDL.h>
#include <SDL_ttf.h>

namespace ef {
namespace {

void release(SdlTextCache::Line& line) {
    if (line.texture) SDL_DestroyTexture(line.texture);
    line.texture = nullptr;
}

}  // namespace

SdlTextCache::~SdlTextCache() {
    for (auto& [key, e] : entries_) release(e.line);
}

SdlTextCache::Line SdlTextCache::get(TTF_Font* font, FontKind kind, int pixelSize, std::string_view utf8) {
    std::uint64_t key = std::hash<std::string_view>{}(utf8) ^ (static_cast<std::uint64_t>(pixelSize) << 40) ^
                        (static_cast<std::uint64_t>(kind) << 62);
    auto it = entries_.find(key);
    // Different lines can share a hash, so a hit counts only when the stored text, kind and size
    // match too.
    if (it != entries_.end() && it->second.text == utf8 && it->second.kind == kind && it->second.pixelSize == pixelSize) {
        it->second.lastUse = frame_;
        return it->second.line;
    }
    if (it != entries_.end()) release(it->second.line);  // a different line with the same hash
    Entry e{std::string(utf8), kind, pixelSize, {}, frame_};
    // An empty line, or one SDL_ttf fails to render, is stored with a null texture, so it is not
    // tried again until the entry ages out.
    if (!utf8.empty()) {
        // SDL_ttf reads up to a null byte, which a string_view does not promise.
        scratch_.assign(utf8);
        if (SDL_Surface* s = TTF_RenderUTF8_Blended(font, scratch_.c_str(), SDL_Color{255, 255, 255, 255})) {
            e.line.texture = SDL_CreateTextureFromSurface(renderer_, s);
            e.line.width = s->w;
            e.line.height = s->h;
            SDL_FreeSurface(s);
            if (e.line.texture) SDL_SetTextureBlendMode(e.line.texture, SDL_BLENDMODE_BLEND);
        }
    }
    Line line = e.line;
    entries_.insert_or_assign(key, std::move(e));
    return line;
}

void SdlTextCache::endFrame(int maxAge) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        // With a maxAge of 120, an entry last used in frame 10 survives the call in frame 130 and
        // is freed in frame 131.
        if (frame_ - it->second.lastUse > static_cast<std::uint64_t>(maxAge)) {
            release(it->second.line);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    ++frame_;
}

}  // namespace ef
