#pragma once
// Rules for names typed by people: nicknames and room names.
#include <cstddef>
#include <string>
#include <string_view>

namespace ef::net {

enum class TextVerdict { Ok, TooLong, BadEncoding, ControlCharacter, InvisibleCharacter };

// Valid UTF-8 (no overlong forms, no surrogates), at most `maxChars` code
// points and `maxBytes` bytes, no control characters (C0, DEL, C1, line and
// paragraph separators, bidirectional controls) and none of the invisible
// U+200B, U+2060 and U+FEFF. Spaces, punctuation and any script are fine.
TextVerdict checkName(std::string_view text, std::size_t maxChars, std::size_t maxBytes);

// Whether text is valid UTF-8 (no overlong forms, no surrogates).
bool validUtf8(std::string_view text);

// What two names are compared by: NFC (by utf8proc), without ZWNJ and ZWJ and
// without surrounding spaces, so "Duo", "Duo " and "D\u200Duo" are one name.
// A name is still kept and shown as typed. For text that passes checkName.
std::string nameKey(std::string_view name);

const char* verdictText(TextVerdict verdict);

}  // namespace ef::net
