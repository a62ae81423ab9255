#pragma once
// Textures of text lines drawn in white with SDL_ttf (tinted when drawn), kept
// while they are used: a line not drawn for a while is freed.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/draw_list.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace ef {

class SdlTextCache {
public:
    struct Line {
        SDL_Texture* texture = nullptr;  // null: nothing to draw
        int width = 0, height = 0;
    };

    explicit SdlTextCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~SdlTextCache();
    SdlTextCache(const SdlTextCache&) = delete;
    SdlTextCache& operator=(const SdlTextCache&) = delete;

    // The texture of `utf8` in `font` (identified by kind and size).
    Line get(TTF_Font* font, FontKind kind, int pixelSize, std::string_view utf8);
    // Frees lines unused for `maxAge` frames and starts the next frame.
    void endFrame(int maxAge = 120);
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::string text;
        FontKind kind;
        int pixelSize;
        Line line;
        std::uint64_t lastUse;
    };
    SDL_Renderer* renderer_;
    std::unordered_map<std::uint64_t, Entry> entries_;
    std::uint64_t frame_ = 0;
    std::string scratch_;
};

}  // namespace ef
