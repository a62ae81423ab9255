#pragma once
// UTF-8 decoding for text layout and font choice.
#include <cstddef>
#include <string_view>

namespace ef::utf8 {

// Decodes the code point at `pos` and advances `pos` past it; malformed bytes
// read as U+FFFD, one byte each.
char32_t next(std::string_view text, std::size_t& pos);

// Whether the text is well-formed UTF-8: no stray or missing continuation
// bytes, no overlong forms, no surrogates, nothing above U+10FFFF.
bool valid(std::string_view text);

// Ideographs, kana, hangul and full-width forms: drawn with the CJK font, and
// lines may break before them.
bool isCjk(char32_t c);

}  // namespace ef::utf8
