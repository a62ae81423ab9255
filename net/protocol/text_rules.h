#pragma once
// Rules for names typed by people: nicknames and room names.
#include <cstddef>
#include <string_view>

namespace ef::net {

enum class TextVerdict { Ok, TooLong, BadEncoding, ControlCharacter };

// Valid UTF-8 (no overlong forms, no surrogates), at most `maxChars` code
// points and `maxBytes` bytes, and no control characters (C0, DEL, C1, line and
// paragraph separators, bidirectional overrides). Spaces, punctuation and any
// script are fine.
TextVerdict checkName(std::string_view text, std::size_t maxChars, std::size_t maxBytes);

const char* verdictText(TextVerdict verdict);

}  // namespace ef::net
