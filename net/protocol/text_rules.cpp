/*
 * Decodes UTF-8 strictly, judges names by their code points and folds a name into a key for
 * comparison. checkName(), validUtf8() and nameKey() share one decoder, which advances the index
 * only on success. nameKey() expects text that checkName() has passed, since it stops quietly at
 * the first malformed sequence.
 */
#include "net/protocol/text_rules.h"

#include <utf8proc.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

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
    // The last continuation byte sits at i + extra and must exist: E2 82 at the end of the text
    // has extra 2 but only two bytes, so it is refused before any read past the end.
    if (i + extra >= s.size()) return false;
    for (std::size_t k = 1; k <= extra; ++k) {
        std::uint8_t b = byte(i + k);
        if ((b & 0xC0) != 0x80) return false;
        cp = (cp << 6) | (b & 0x3F);
    }
    // min catches overlong forms: C0 80 decodes to 0, which is below the 0x80 that two bytes must
    // reach.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += extra + 1;
    return true;
}

bool isBidiControl(std::uint32_t cp) {
    return cp == 0x061C || cp == 0x200E || cp == 0x200F || (cp >= 0x202A && cp <= 0x202E) ||
           (cp >= 0x2066 && cp <= 0x2069);
}

bool isControl(std::uint32_t cp) {
    return cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029 || isBidiControl(cp);
}

bool isInvisible(std::uint32_t cp) { return cp == 0x200B || cp == 0x2060 || cp == 0xFEFF; }

bool ignoredInComparison(std::uint32_t cp) { return cp == 0x200C || cp == 0x200D; }  // ZWNJ, ZWJ

bool isSpace(std::uint32_t cp) {
    // The Zs category also covers the no-break space and the ideographic space. A tab is not in
    // it, but checkName() already refuses that as a control character.
    return utf8proc_category(static_cast<utf8proc_int32_t>(cp)) == UTF8PROC_CATEGORY_ZS;
}

void append(std::string& out, std::uint32_t cp) {
    utf8proc_uint8_t bytes[4];
    auto n = utf8proc_encode_char(static_cast<utf8proc_int32_t>(cp), bytes);
    out.append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(n));
}

}  // namespace

TextVerdict checkName(std::string_view text, std::size_t maxChars, std::size_t maxBytes) {
    if (text.size() > maxBytes) return TextVerdict::TooLong;
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size();) {
        std::uint32_t cp;
        if (!nextCodePoint(text, i, cp)) return TextVerdict::BadEncoding;
        if (isControl(cp)) return TextVerdict::ControlCharacter;
        if (isInvisible(cp)) return TextVerdict::InvisibleCharacter;
        // Counts code points, not visible letters: an "e" followed by a combining accent counts as
        // two.
        if (++chars > maxChars) return TextVerdict::TooLong;
    }
    return TextVerdict::Ok;
}

bool validUtf8(std::string_view text) {
    std::uint32_t cp;
    for (std::size_t i = 0; i < text.size();)
        if (!nextCodePoint(text, i, cp)) return false;
    return true;
}

std::string nameKey(std::string_view name) {
    std::string kept;
    std::uint32_t cp;
    for (std::size_t i = 0; i < name.size() && nextCodePoint(name, i, cp);)
        if (!ignoredInComparison(cp)) append(kept, cp);
    // Composes "e" and U+0301 into U+00E9, so both spellings give one key. The input ends at the
    // first zero byte, which checkName() rules out, and the result is allocated with malloc, hence
    // the free() below.
    utf8proc_uint8_t* composed = utf8proc_NFC(reinterpret_cast<const utf8proc_uint8_t*>(kept.c_str()));
    if (!composed) return kept;
    std::vector<std::uint32_t> points;
    std::string nfc(reinterpret_cast<const char*>(composed));
    std::free(composed);
    for (std::size_t i = 0; i < nfc.size() && nextCodePoint(nfc, i, cp);) points.push_back(cp);
    // Trimming comes after the joiners are gone; otherwise a ZWJ at the end would shield the space
    // before it. A name made only of spaces gives an empty key.
    std::size_t begin = 0, end = points.size();
    while (begin < end && isSpace(points[begin])) ++begin;
    while (end > begin && isSpace(points[end - 1])) --end;
    std::string key;
    for (std::size_t k = begin; k < end; ++k) append(key, points[k]);
    return key;
}

const char* verdictText(TextVerdict verdict) {
    switch (verdict) {
        case TextVerdict::Ok: return "ok";
        case TextVerdict::TooLong: return "too long";
        case TextVerdict::BadEncoding: return "not UTF-8";
        case TextVerdict::ControlCharacter: return "control character";
        case TextVerdict::InvisibleCharacter: return "invisible character";
    }
    return "invalid";
}

}  // namespace ef::net
