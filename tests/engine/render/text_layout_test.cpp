/*
 * Checks where layoutText breaks lines, using a simple measure of one unit per byte, and the sizes
 * that ApproxTextMeasurer reports for single and wrapped lines.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/text_layout.h"
#include "engine/render/text_measurer.h"

namespace ef {
namespace {

// Every byte is one unit wide: widths are easy to follow.
std::vector<std::string> lines(std::string_view text, float maxWidth) {
    std::vector<TextLine> out;
    // Lines come back as a start and a count within the text, so the pieces are cut from it below.
    layoutText(text, maxWidth, [](std::string_view s) { return static_cast<float>(s.size()); }, out);
    std::vector<std::string> result;
    for (const TextLine& l : out) result.emplace_back(text.substr(l.first, l.count));
    return result;
}

TEST(TextLayoutTest, BreaksAtNewlinesSpacesAndBetweenCjkGlyphs) {
    struct Case {
        std::string text;
        float maxWidth;
        std::vector<std::string> expected;
    };
    // A maxWidth of 0 turns wrapping off. A line may fill the width exactly: "one two" is 7 wide.
    // In "go开始" the first three glyphs take 5 bytes, and the fourth would make 8, over the limit
    // of 6.
    const std::vector<Case> cases = {
        {"one two three", 0, {"one two three"}},
        {"one two three", 7, {"one two", "three"}},
        {"one two three", 3, {"one", "two", "three"}},  // a word wider than the line stays whole
        {"a\n\nb", 0, {"a", "", "b"}},
        {"ab   cd", 3, {"ab", "cd"}},  // the spaces at the break vanish
        {"开始复活", 6, {"开始", "复活"}},  // 3 bytes a glyph
        {"go开始", 6, {"go开", "始"}},
        {"", 10, {""}},
    };
    for (const Case& c : cases) EXPECT_EQ(lines(c.text, c.maxWidth), c.expected) << c.text << " / " << c.maxWidth;
}

TEST(TextLayoutTest, ApproximateMeasureWrapsLikeTheLayout) {
    ApproxTextMeasurer m;
    Vec2 one = m.measure("abcd", FontKind::Latin, 20);
    EXPECT_FLOAT_EQ(one.x, 4 * 11);
    EXPECT_FLOAT_EQ(one.y, 24);
    // Each word is 44 wide, so two do not fit into 50; two lines of 24 give the height of 48.
    Vec2 wrapped = m.measure("abcd abcd", FontKind::Latin, 20, 50);
    EXPECT_FLOAT_EQ(wrapped.x, 44);
    EXPECT_FLOAT_EQ(wrapped.y, 48);
    EXPECT_FLOAT_EQ(m.measure("你好", FontKind::Cjk, 20).x, 40);
}

}  // namespace
}  // namespace ef
