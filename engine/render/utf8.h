#pragma once
// UTF-8 decoding for text layout and font choice.
#include <cstddef>
#include <string_view>

namespace ef::utf8 {

// Decodes the code point at `pos` and advances `pos` past it; malformed bytes
// read as U+FFFD, one byte each.
char32_t next(std::string_view text, std::size_t& pos);

// Ideographs, kana, hangul and full-width forms: drawn with the CJK font, and
// lines may break before them.
bool isCjk(char32_t c);

}  // namespace ef::utf8
