/*
 * Splits text into lines given as byte ranges of the source, using a caller-supplied width
 * function. layoutText() cuts at newlines and passes each paragraph to breakParagraph(), which
 * adds units found by unitEnd() to a line until the next one would not fit. Lines are offsets, not
 * copies, so the source text must be kept to read them.
 */
#include "engine/render/text_layout.h"

#include "engine/render/utf8.h"

namespace ef {
namespace {

// The end of the unit starting at `pos`: a CJK glyph, a run of spaces or a word.
std::size_t unitEnd(std::string_view para, std::size_t pos) {
    std::size_t next = pos;
    char32_t c = utf8::next(para, next);
    if (c == U' ') {
        while (next < para.size() && para[next] == ' ') ++next;
        return next;
    }
    if (utf8::isCjk(c)) return next;
    while (next < para.size()) {
        std::size_t after = next;
        // Decodes ahead on a copy of the position, so the space or CJK glyph that ends the word is
        // left for the next unit.
        char32_t d = utf8::next(para, after);
        if (d == U' ' || utf8::isCjk(d)) break;
        next = after;
    }
    return next;
}

// Greedy breaking of text[begin, end), which holds no '\n'. Spaces at a break vanish.
void breakParagraph(std::string_view text, std::size_t begin, std::size_t end, float maxWidth, const TextWidth& width,
                    std::vector<TextLine>& out) {
    std::string_view para = text.substr(begin, end - begin);
    auto emit = [&](std::size_t from, std::size_t to, float w) {
        // Positions inside the paragraph are shifted by `begin` to refer to the whole text.
        out.push_back({static_cast<std::uint32_t>(begin + from), static_cast<std::uint32_t>(to - from), w});
    };
    // No limit: the paragraph stays one line and keeps its trailing spaces.
    if (maxWidth <= 0) return emit(0, para.size(), para.empty() ? 0 : width(para));
    std::size_t lineStart = 0, lineEnd = 0;
    float lineWidth = 0;
    for (std::size_t pos = 0; pos < para.size();) {
        std::size_t next = unitEnd(para, pos);
        if (para[pos] != ' ') {
            // Measures the whole line so far, so the spaces between words count. With a limit of 3
            // and a width of 1 per byte, "ab cd" measures 5 at "cd"; "ab" is emitted and "cd"
            // starts the next line at offset 3.
            float candidate = width(para.substr(lineStart, next - lineStart));
            // The second test keeps an overlong first word from emitting an empty line before it.
            if (candidate > maxWidth && lineEnd > lineStart) {
                emit(lineStart, lineEnd, lineWidth);
                lineStart = pos;
                candidate = width(para.substr(pos, next - pos));
            }
            lineEnd = next;
            lineWidth = candidate;
        } else if (lineEnd == lineStart && pos > 0) {
            lineStart = lineEnd = next;  // spaces that would start a wrapped line
        }
        pos = next;
    }
    // Runs for an empty paragraph too, giving it a line of zero bytes and zero width.
    emit(lineStart, lineEnd, lineWidth);
}

}  // namespace

void layoutText(std::string_view utf8, float maxWidth, const TextWidth& width, std::vector<TextLine>& out) {
    out.clear();
    std::size_t begin = 0;
    while (true) {
        std::size_t nl = utf8.find('\n', begin);
        std::size_t end = nl == std::string_view::npos ? utf8.size() : nl;
        breakParagraph(utf8, begin, end, maxWidth, width, out);
        // Tested after the paragraph is laid out, so empty text yields one line and "a\n" yields
        // two.
        if (nl == std::string_view::npos) break;
        begin = nl + 1;
    }
}

}  // namespace ef
