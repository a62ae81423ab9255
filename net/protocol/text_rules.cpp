#include "net/protocol/text_rules.h"

#include <cstdint>

namespace ef::net {

namespace {

// Decodes one code point at `i`; returns false on a malformed sequence.
bool nextCodePoint(std::string_view s, std::size_t& i, std::uint32_t& cp) {
    auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(s[k]); };
    std::uint8_t lead = byte(i);
    std::size_t extra;
    std::uint32_t min;
    if (lead < 0x80) { cp = lead; ++i; return true; }
    if ((lead & 0xE0) == 0xC0) { extra = 1; cp = lead & 0x1F; min = 0x80; }
    else if ((lead & 0xF0) == 0xE0) { extra = 2; cp = lead & 0x0F; min = 0x800; }
    else if ((lead & 0xF8) == 0xF0) { extra = 3; cp = lead & 0x07; min = 0x10000; }
    else return false;
    if (i + extra >= s.size()) return false;
    for (std::size_t k = 1; k <= extra; ++k) {
        std::uint8_t b = byte(i + k);
        if ((b & 0xC0) != 0x80) return false;
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += extra + 1;
    return true;
}

bool isControl(std::uint32_t cp) {
    return cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029 ||
           (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069);
}

}  // namespace

TextVerdict checkName(std::string_view text, std::size_t maxChars, std::size_t maxBytes) {
    if (text.size() > maxBytes) return TextVerdict::TooLong;
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size();) {
        std::uint32_t cp;
        if (!nextCodePoint(text, i, cp)) return TextVerdict::BadEncoding;
        if (isControl(cp)) return TextVerdict::ControlCharacter;
        if (++chars > maxChars) return TextVerdict::TooLong;
    }
    return TextVerdict::Ok;
}

const char* verdictText(TextVerdict verdict) {
    switch (verdict) {
        case TextVerdict::Ok: return "ok";
        case TextVerdict::TooLong: return "too long";
        case TextVerdict::BadEncoding: return "not UTF-8";
        case TextVerdict::ControlCharacter: return "control character";
    }
    return "invalid";
}

}  // namespace ef::net
