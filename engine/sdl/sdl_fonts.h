#pragma once
// The game's two fonts through SDL_ttf, opened once per pixel size: DejaVu Sans
// for Latin text and WenQuanYi Micro Hei for CJK text. Text that holds CJK
// characters always uses the CJK font. Measures text for layout (design
// pixels); a font that cannot be opened is logged once and its text measured
// approximately and not drawn.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/text_layout.h"
#include "engine/render/text_measurer.h"

typedef struct _TTF_Font TTF_Font;

namespace ef {

struct FontPaths {
    std::string latin = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::string cjk = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
};

class SdlFonts final : public TextMeasurer {
public:
    explicit SdlFonts(FontPaths paths = {});
    ~SdlFonts() override;
    SdlFonts(const SdlFonts&) = delete;
    SdlFonts& operator=(const SdlFonts&) = delete;

    // The font that draws `utf8` when `requested` is asked for.
    static FontKind kindFor(FontKind requested, std::string_view utf8);
    // Null when the font file cannot be opened.
    TTF_Font* font(FontKind kind, int pixelSize) const;
    // Width in pixels of `utf8` in `font`.
    float width(TTF_Font* font, std::string_view utf8) const;
    // Lines of `utf8` in `font` broken at `maxWidth` pixels (0: only at '\n').
    void layout(TTF_Font* font, std::string_view utf8, float maxWidth, std::vector<TextLine>& out) const;

    Vec2 measure(std::string_view utf8, FontKind font, float pixelSize, float maxWidth = 0) const override;
    float lineHeight(FontKind font, float pixelSize) const override;

private:
    FontPaths paths_;
    bool ttfReady_ = false;
    mutable std::map<std::pair<FontKind, int>, TTF_Font*> fonts_;
    mutable bool reported_[2] = {false, false};
    mutable std::string scratch_;
    mutable std::vector<TextLine> lines_;
    ApproxTextMeasurer approx_;
};

}  // namespace ef
