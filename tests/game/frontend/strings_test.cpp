// The shipped string table and the screens it fills, in both languages.
#include <regex>
#include <set>

#include "engine/render/draw_list.h"
#include "engine/ui/ui_text.h"
#include "game/frontend/agreement_form.h"
#include "tests/game/frontend/frontend_fixture.h"

namespace ef::game::test {
namespace {

using StringsTest = FrontendTest;

// Collects the placeholders of a text, letters in braces such as {name}. A set ignores order and
// repetition, so a translation may move a field or use it twice, but may not drop or add one.
std::set<std::string> fieldsOf(const std::string& text) {
    static const std::regex field(R"(\{[a-zA-Z]+\})");
    std::set<std::string> out;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), field); it != std::sregex_iterator(); ++it)
        out.insert(it->str());
    return out;
}

// The font a text needs stands in for its language: an entry left in English under zh would ask
// for the Latin font and fail.
TEST_F(StringsTest, EveryEntryIsWrittenInBothLanguages) {
    ASSERT_EQ(strings.languages(), (std::vector<std::string>{"zh", "en"}));
    ASSERT_FALSE(strings.keys().empty());
    for (const std::string& key : strings.keys()) {
        SCOPED_TRACE(key);
        const std::string zh = strings.text(key, "zh"), en = strings.text(key, "en");
        EXPECT_EQ(fontFor(zh), FontKind::Cjk) << "untranslated: " << zh;
        EXPECT_EQ(fontFor(en), FontKind::Latin) << "Chinese in English: " << en;
        EXPECT_EQ(fieldsOf(zh), fieldsOf(en)) << "both languages fill in the same fields";
    }
}

TEST_F(StringsTest, TheAgreementTitleIsTheQuotedChineseWord) {
    EXPECT_EQ(strings.text(AgreementForm::kTitleKey, "zh"), "隐私协议");
    EXPECT_EQ(strings.text(AgreementForm::kTitleKey, "en"), "Privacy agreement");
}

// The language is set before startMenu(), because the labels are filled as the menu starts. Each
// language needs a new menu, since a popup keeps the texts it took when first opened.
TEST_F(StringsTest, TheMenuSpeaksTheChosenLanguage) {
    const auto textOf = [&](const char* path) {
        const Object* o = runtime->find(path);
        const UiText* text = o ? o->getComponent<UiText>() : nullptr;
        // A missing object or text yields a message with its path, so the failed comparison names
        // what was not found.
        return text ? text->text() : std::string("(no text at ") + path + ")";
    };
    for (const auto& [language, play, mode] :
         {std::tuple{"zh", "开始游戏", "选择模式"}, std::tuple{"en", "Play", "Choose a mode"}}) {
        SCOPED_TRACE(language);
        strings.setLanguage(language);
        startMenu();
        EXPECT_EQ(textOf("btnPlay/label"), play);
        click("btnPlay");
        EXPECT_EQ(textOf("popSLM/khung/heading"), mode) << "a pop-up's texts are taken when it first opens";
    }
}

}  // namespace
}  // namespace ef::game::test
