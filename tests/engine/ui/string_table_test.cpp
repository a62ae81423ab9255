// The string table: its file form, languages, fields and missing keys.
#include <gtest/gtest.h>

#include "engine/core/content_paths.h"
#include "engine/core/log.h"
#include "engine/ui/string_table.h"

namespace ef {
namespace {

// Wraps the given text, which must be a JSON object of entries, in a complete two-language table,
// so each test writes only the entries it is about.
StringTable tableOf(const char* strings) {
    return StringTable::parse(nlohmann::json::parse(std::string(R"({"format": "strings", "version": 1,
        "languages": ["zh", "en"], "strings": )") + strings + "}"),
                              "strings.json");
}

TEST(StringTableTest, EntriesFollowTheLanguage) {
    StringTable t = tableOf(R"({"menu.play": {"zh": "开始游戏", "en": "Play"}})");
    EXPECT_EQ(t.language(), "zh") << "the first language until one is set";
    EXPECT_EQ(t.text("menu.play"), "开始游戏");
    t.setLanguage("en");
    EXPECT_EQ(t.text("menu.play"), "Play");
    // Naming a language reads that entry without changing the current language.
    EXPECT_EQ(t.text("menu.play", "zh"), "开始游戏");
    EXPECT_THROW(t.setLanguage("fr"), std::invalid_argument);
    // A refused language leaves the earlier choice in force.
    EXPECT_EQ(t.language(), "en");
}

TEST(StringTableTest, FieldsAreFilledInEveryPlaceTheyStand) {
    StringTable t = tableOf(R"({"best": {"zh": "{time}，{time}！{n}", "en": "Best {time} ({n}) {time}"}})");
    t.setLanguage("en");
    EXPECT_EQ(t.format("best", {{"time", "1:02.5"}, {"n", "{n}"}}), "Best 1:02.5 ({n}) 1:02.5")
        << "a value holding a field's name is not filled in again";
    // A field with no value given stays in the text as written, braces included.
    EXPECT_EQ(t.format("best", {}), "Best {time} ({n}) {time}");
}

TEST(StringTableTest, AMissingKeyShowsItselfAndWarnsOnce) {
    log::Capture logs;
    const StringTable t = tableOf(R"({})");
    EXPECT_EQ(t.text("menu.nothing"), "menu.nothing");
    EXPECT_EQ(t.text("menu.nothing"), "menu.nothing");
    // Two lookups of the same missing key leave one line in the log, even though the table is
    // const.
    ASSERT_EQ(logs.lines().size(), 1u);
    EXPECT_EQ(logs.lines()[0].level, log::Level::Warning);
}

TEST(StringTableTest, EveryKeyNeedsEveryLanguageAndNoOther) {
    struct Case {
        const char* strings;
        const char* error;  // part of the message
    };
    // The cases cover a language too few, one too many, a value that is no string and an entry
    // that is no object. Each expected message names the path of the bad entry.
    const Case cases[] = {
        {R"({"a": {"zh": "甲"}})", "strings.a: missing \"en\""},
        {R"({"a": {"zh": "甲", "en": "A", "fr": "A"}})", "strings.a: has an entry in a language the table does not name"},
        {R"({"a": {"zh": "甲", "en": 1}})", "strings.a.en: expected a string"},
        {R"({"a": "A"})", "strings.a: not an object of languages"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strings);
        try {
            tableOf(c.strings);
            // Reached only when parsing did not throw. An exception of a type other than
            // ContentError is not caught here and fails the test as well.
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace ef
