// Which language the player sees: the command line, else the setting, else the system locale.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/publisher/framework_settings.h"

namespace ef::game {
namespace {

// Each row is one call of chooseLanguage(), which overwrites the setting with the language to
// show. An absent flag and an Unspecified setting both pass the choice on: with neither, "zh_TW"
// gives ChineseSimplified because its language part is zh, while "de_DE", "C" and an empty locale
// fall back to English. With the flag English, the setting ChineseSimplified and the locale
// "zh_CN", the flag wins.
TEST(LanguageTest, TheFlagThenTheSettingThenTheLocaleChoose) {
    struct Case {
        std::optional<Language> flag;
        Language setting;  // as the settings store gave it
        const char* locale;
        Language shown;
    };
    const Case cases[] = {
        {std::nullopt, Language::Unspecified, "zh_CN.UTF-8", Language::ChineseSimplified},
        {std::nullopt, Language::Unspecified, "zh_TW", Language::ChineseSimplified},
        {std::nullopt, Language::Unspecified, "en_GB.UTF-8", Language::English},
        {std::nullopt, Language::Unspecified, "de_DE", Language::English},
        {std::nullopt, Language::Unspecified, "C", Language::English},
        {std::nullopt, Language::Unspecified, "", Language::English},
        {std::nullopt, Language::English, "zh_CN.UTF-8", Language::English},
        {std::nullopt, Language::ChineseSimplified, "en_US", Language::ChineseSimplified},
        {Language::English, Language::ChineseSimplified, "zh_CN", Language::English},
        {Language::ChineseSimplified, Language::Unspecified, "en_US", Language::ChineseSimplified},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("locale ") + c.locale);
        FrameworkSettings s;
        s.language = c.setting;
        s.chooseLanguage(c.flag, c.locale);
        EXPECT_EQ(s.language, c.shown);
    }
}

// Short and long names parse to the same value. "Unspecified" is a valid name with its own value,
// whereas an unknown name such as "fr" gives nullopt, so callers can tell "no preference" from a
// mistake. tableLanguage() returns the short form.
TEST(LanguageTest, NamesOfTheSettingAndTheFlag) {
    EXPECT_EQ(parseLanguage("zh"), Language::ChineseSimplified);
    EXPECT_EQ(parseLanguage("ChineseSimplified"), Language::ChineseSimplified);
    EXPECT_EQ(parseLanguage("en"), Language::English);
    EXPECT_EQ(parseLanguage("English"), Language::English);
    EXPECT_EQ(parseLanguage("Unspecified"), Language::Unspecified);
    EXPECT_EQ(parseLanguage("fr"), std::nullopt);
    EXPECT_EQ(tableLanguage(Language::ChineseSimplified), "zh");
    EXPECT_EQ(tableLanguage(Language::English), "en");
}

}  // namespace
}  // namespace ef::game
