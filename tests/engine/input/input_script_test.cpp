/*
 * Checks the text format of input scripts in both directions: parsing into events, refusal of bad
 * lines with their position, and formatting back to text. A script is read line by line, and
 * `scene` lines mark the events after them instead of making one.
 */
#include <gtest/gtest.h>

#include "engine/input/input_script.h"

namespace ef {
namespace {

TEST(InputScript, ParsesEveryEventKind) {
    const char* text =
        "# a level solution\n"
        "1 key down RightArrow   # walk\n"
        "scene easy-01\n"
        "3 press btnSwap\n"
        "4 release btnSwap\n"
        "5 click yesHoiSinh\n"
        "6 pointer move 1 640 360.5\n"
        "7 axis Horizontal -1\n"
        "8 button down Jump\n"
        "9 text playerName Player #1 \n"
        "10 host OnRewardedVideoAdSuccess REVIVE\n"
        "11 quit\n"
        "until fire x > 12.5   # a condition\n"
        "1 expect diamonds = 0\n"
        "2 probe\n";
    InputScript s = parseInputScript(text, "t.replay");
    // Fifteen lines give 13 events: the comment line and the scene line make none, so the indexes
    // below skip them.
    ASSERT_EQ(s.events.size(), 13u);
    EXPECT_FALSE(s.seed);
    // The largest unsigned 64-bit value; reading it through a signed type or a double would lose
    // it.
    EXPECT_EQ(parseInputScript("seed 18446744073709551615\n", "t").seed, 18446744073709551615ull);
    EXPECT_EQ(s.events[0].kind, ScriptEvent::Kind::KeyDown);
    EXPECT_EQ(s.events[0].key, Key::RightArrow);
    // Events before the first scene line carry an empty scene; the later ones keep "easy-01".
    EXPECT_EQ(s.events[0].scene, "");
    EXPECT_EQ(s.events[1].scene, "easy-01");
    EXPECT_EQ(s.events[1].name, "btnSwap");
    EXPECT_EQ(s.events[4].position.y, 360.5f);
    EXPECT_EQ(s.events[5].value, -1.0f);
    EXPECT_EQ(s.events[7].text, "Player #1 ");  // free text keeps '#' and the trailing space
    EXPECT_EQ(s.events[8].name, "OnRewardedVideoAdSuccess");
    EXPECT_EQ(s.events[8].text, "REVIVE");
    EXPECT_EQ(s.events[9].kind, ScriptEvent::Kind::Quit);
    EXPECT_EQ(s.events[10].kind, ScriptEvent::Kind::Until);
    EXPECT_EQ(s.events[10].text, "fire x > 12.5");  // the condition ends at its last word
    EXPECT_EQ(s.events[10].scene, "easy-01");
    EXPECT_EQ(s.events[11].kind, ScriptEvent::Kind::Expect);
    EXPECT_EQ(s.events[11].text, "diamonds = 0");
    EXPECT_EQ(s.events[12].kind, ScriptEvent::Kind::Probe);
}

TEST(InputScript, RejectsMalformedLinesWithFileAndLine) {
    const char* cases[] = {"x key down A", "0 quit", "1 key down Banana", "1 pointer down 1 2", "1 fly", "1 axis Vertical 1", "until", "1 expect", "1 probe now",
                           "seed", "seed -3"};
    for (const char* c : cases) {
        try {
            parseInputScript(std::string("# header\n") + c, "bad.replay");
            // Doesn't end the test, so the remaining cases are still tried.
            ADD_FAILURE() << "accepted: " << c;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()).rfind("bad.replay:2: ", 0), 0u) << e.what();
        }
    }
}

// The whole text is compared, so the input must already be in the formatter's own style: single
// spaces, whole coordinates without decimals, and no comments. The formatter adds no newline.
TEST(InputScript, FormattedEventsParseBack) {
    const char* lines = "12 pointer down 3 10 20\n13 button up Fire2\n14 key up A\nuntil ice grounded\n2 expect won\n3 probe\n";
    InputScript s = parseInputScript(lines, "t");
    std::string again;
    for (const auto& e : s.events) again += formatScriptEvent(e) + "\n";
    EXPECT_EQ(again, lines);
}

}  // namespace
}  // namespace ef
