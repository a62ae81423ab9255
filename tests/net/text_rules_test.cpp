/*
 * Pins down checkName(), which gives a verdict on a name under a character limit and a byte limit,
 * and nameKey(), which gives the form in which names are compared. Most cases are rows of a table,
 * spelled as raw UTF-8 bytes, so a new case is a new row.
 */
#include "net/protocol/text_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace ef::net {
namespace {

// The label is what a failing row prints, since the text itself may be unprintable.
struct NameCase {
    const char* label;
    std::string text;
    TextVerdict expected;
};

TEST(TextRules, NamesPeopleTypeAreAcceptedAndControlOrOverlongTextIsNot) {
    // Some literals are split before a "b" because a hex escape would take that letter as another
    // digit. The NUL row passes a length, as the text would otherwise end at the NUL.
    const NameCase cases[] = {
        {"generated name", "Player#123", TextVerdict::Ok},
        {"typed name with trailing space", "Ana ", TextVerdict::Ok},
        {"Chinese name", "\xE7\x8E\xA9\xE5\xAE\xB6\xE4\xB8\x80", TextVerdict::Ok},  // 玩家一
        {"empty", "", TextVerdict::Ok},
        {"exactly 32 characters", std::string(32, 'a'), TextVerdict::Ok},
        {"33 characters", std::string(33, 'a'), TextVerdict::TooLong},
        {"32 Chinese characters (96 bytes)", [] { std::string s; for (int i = 0; i < 32; ++i) s += "\xE5\xAE\xB6"; return s; }(), TextVerdict::Ok},
        {"newline", "a\nb", TextVerdict::ControlCharacter},
        {"NUL", std::string("a\0b", 3), TextVerdict::ControlCharacter},
        {"DEL", "a\x7F", TextVerdict::ControlCharacter},
        {"C1 control", "a\xC2\x85", TextVerdict::ControlCharacter},
        {"right-to-left override", "a\xE2\x80\xAE" "b", TextVerdict::ControlCharacter},
        {"left-to-right mark", "a\xE2\x80\x8E", TextVerdict::ControlCharacter},
        {"Arabic letter mark", "a\xD8\x9C", TextVerdict::ControlCharacter},
        {"zero-width space", "Duo\xE2\x80\x8B", TextVerdict::InvisibleCharacter},
        {"word joiner", "D\xE2\x81\xA0uo", TextVerdict::InvisibleCharacter},
        {"byte order mark", "\xEF\xBB\xBF" "Duo", TextVerdict::InvisibleCharacter},
        {"zero-width joiner (emoji sequences use it)", "a\xE2\x80\x8D" "b", TextVerdict::Ok},
        {"truncated sequence", "a\xE5\xAE", TextVerdict::BadEncoding},
        {"overlong slash", "\xC0\xAF", TextVerdict::BadEncoding},
        {"surrogate", "\xED\xA0\x80", TextVerdict::BadEncoding},
        {"stray continuation", "\x80", TextVerdict::BadEncoding},
    };
    // With 32 characters and 128 bytes allowed, 32 Chinese characters take 32 * 3 = 96 bytes and
    // pass, while 33 letters fail on characters alone.
    for (const NameCase& c : cases) EXPECT_EQ(checkName(c.text, 32, 128), c.expected) << c.label;
}

TEST(TextRules, NamesCompareAfterNormalisationWithoutJoinersOrSurroundingSpaces) {
    // checkName() accepts joiners, so the key has to drop them or two names that look alike would
    // count as different. In the last row a joiner left between the e and its accent would stop
    // the two from composing.
    const std::pair<std::string, std::string> same[] = {
        {"Duo", "Duo "},
        {"Duo", "  Duo"},
        {"Duo", "Duo\xE3\x80\x80"},                 // ideographic space
        {"Duo", "D\xE2\x80\x8Duo"},                  // ZWJ inside
        {"Duo", "Du\xE2\x80\x8Co"},                  // ZWNJ inside
        {"Caf\xC3\xA9", "Cafe\xCC\x81"},             // composed and decomposed e acute
        {"Caf\xC3\xA9", "Cafe\xE2\x80\x8D\xCC\x81"},  // a joiner does not keep them apart
    };
    for (const auto& [a, b] : same) EXPECT_EQ(nameKey(a), nameKey(b)) << a << " / " << b;
    // Case and inner spaces still tell names apart.
    const std::pair<std::string, std::string> different[] = {{"Duo", "duo"}, {"Duo", "D uo"}, {"Duo", "Duo2"}};
    for (const auto& [a, b] : different) EXPECT_NE(nameKey(a), nameKey(b)) << a << " / " << b;
    EXPECT_EQ(nameKey("Ana "), "Ana");
    EXPECT_EQ(nameKey(""), "");
}

TEST(TextRules, ByteLimitHoldsEvenWhenCharactersFit) {
    std::string wide;
    for (int i = 0; i < 10; ++i) wide += "\xF0\x9F\x94\xA5";  // 10 characters, 40 bytes
    // Ten characters are far below 32, so only the bytes decide: 40 is over 39 and is refused, and
    // 40 against 40 passes, so the limit itself is allowed.
    EXPECT_EQ(checkName(wide, 32, 39), TextVerdict::TooLong);
    EXPECT_EQ(checkName(wide, 32, 40), TextVerdict::Ok);
}

}  // namespace
}  // namespace ef::net
