/*
 * Decodes UTF-8 one code point at a time. The validity test and the font choice both loop over the
 * same decoder, which moves the position forward by at least one byte a call, so they end on
 * malformed text too.
 */
#include "engine/render/utf8.h"

#include "engine/render/draw_list.h"

namespace ef::utf8 {

// `pos` must lie inside the text. Overlong forms and surrogates come back as plain values here;
// valid() is what rejects them.
char32_t next(std::string_view text, std::size_t& pos) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(pos);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    int extra = (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || pos + extra >= text.size()) {
        ++pos;
        return U'\uFFFD';
    }
    // The lead byte keeps 5, 4 or 3 payload bits. For C3 A9, 0xC3 & 0x1F is 3, and (3 << 6) | 0x29
    // gives U+00E9.
    char32_t c = lead & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        unsigned char b = byte(pos + i);
        if ((b & 0xC0) != 0x80) {
            ++pos;
            return U'\uFFFD';
        }
        c = (c << 6) | (b & 0x3F);
    }
    pos += extra + 1;
    return c;
}

bool valid(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t start = pos;
        const char32_t c = next(text, pos);
        const std::size_t length = pos - start;
        const bool overlong = (length == 2 && c < 0x80) || (length == 3 && c < 0x800) || (length == 4 && c < 0x10000);
        // A lone U+FFFD of one byte is a malformed byte; the encoded U+FFFD has three.
        if ((c == U'\uFFFD' && length == 1) || overlong || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
            return false;
    }
    return true;
}

bool isCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

}  // namespace ef::utf8

namespace ef {

// One CJK glyph anywhere selects the CJK font for the whole text; empty text is Latin.
FontKind fontFor(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();)
        if (utf8::isCjk(utf8::next(text, pos))) return FontKind::Cjk;
    return FontKind::Latin;
}

}  // namespace ef
