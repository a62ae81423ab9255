/*
 * Estimates text size without a font by giving each character a fixed share of the pixel size;
 * layoutText() breaks the lines using that width. At 20 pixels, "ab" is 22 wide and one line is 24
 * high.
 */
#include <algorithm>
#include <vector>

#include "engine/render/text_layout.h"
#include "engine/render/text_measurer.h"
#include "engine/render/utf8.h"

namespace ef {

Vec2 ApproxTextMeasurer::measure(std::string_view text, FontKind font, float pixelSize, float maxWidth) const {
    auto width = [pixelSize](std::string_view s) {
        float w = 0;
        // next() advances `pos`, so the loop has no step of its own.
        for (std::size_t pos = 0; pos < s.size();) w += utf8::isCjk(utf8::next(s, pos)) ? pixelSize : pixelSize * 0.55f;
        return w;
    };
    // Kept between calls to reuse its storage, one per thread.
    thread_local std::vector<TextLine> lines;
    layoutText(text, maxWidth, width, lines);
    float widest = 0;
    for (const TextLine& l : lines) widest = std::max(widest, l.width);
    return {widest, static_cast<float>(lines.size()) * lineHeight(font, pixelSize)};
}

float ApproxTextMeasurer::lineHeight(FontKind, float pixelSize) const { return pixelSize * 1.2f; }

}  // namespace ef
