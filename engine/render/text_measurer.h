#pragma once
// Text sizes for layout. The SDL_ttf backend measures with the real fonts;
// ApproxTextMeasurer estimates them where no fonts are loaded (headless).
#include <string_view>

#include "engine/core/math.h"
#include "engine/render/draw_list.h"

namespace ef {

class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // Size of `utf8` at `pixelSize`; with maxWidth > 0 the text wraps at that
    // width (as TextRun::wrap does) and the result is the wrapped block.
    virtual Vec2 measure(std::string_view utf8, FontKind font, float pixelSize, float maxWidth = 0) const = 0;
    // Distance between baselines of two lines.
    virtual float lineHeight(FontKind font, float pixelSize) const = 0;
};

// Latin glyphs 0.55 em wide, CJK glyphs 1 em; lines 1.2 em apart; wraps at spaces
// (and between CJK glyphs).
class ApproxTextMeasurer final : public TextMeasurer {
public:
    Vec2 measure(std::string_view utf8, FontKind font, float pixelSize, float maxWidth = 0) const override;
    float lineHeight(FontKind font, float pixelSize) const override;
};

}  // namespace ef
