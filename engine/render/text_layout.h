#pragma once
// Line breaking shared by the text measurers and the text drawing backends, so
// measured and drawn text wrap alike: breaks at '\n', and with a maximum width
// at spaces or before and after CJK glyphs. A word wider than the maximum stays
// whole on its own line.
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace ef {

struct TextLine {
    std::uint32_t first = 0, count = 0;  // bytes of the source text, without the break
    float width = 0;
};

using TextWidth = std::function<float(std::string_view)>;

// Fills `out` (cleared first) with the lines of `utf8`.
void layoutText(std::string_view utf8, float maxWidth, const TextWidth& width, std::vector<TextLine>& out);

}  // namespace ef
