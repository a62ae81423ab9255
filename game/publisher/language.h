#pragma once
// Languages of the framework's localization, with the values the host receives,
// and how the language the player sees is chosen: the `--language` flag, else
// the "language" setting, else the system locale (zh… Chinese, anything else
// English).
#include <optional>
#include <string>
#include <string_view>

namespace ef::game {

enum class Language { Unspecified = 0, ChineseSimplified = 1, English = 2 };

// The framework's names, or the string table's ("zh", "en").
constexpr std::optional<Language> parseLanguage(std::string_view name) {
    if (name == "Unspecified") return Language::Unspecified;
    if (name == "ChineseSimplified" || name == "zh") return Language::ChineseSimplified;
    if (name == "English" || name == "en") return Language::English;
    return std::nullopt;
}

// The language of a locale name such as "zh_CN.UTF-8" or "en_GB".
constexpr Language languageOfLocale(std::string_view locale) {
    return locale.substr(0, 2) == "zh" ? Language::ChineseSimplified : Language::English;
}

// The language of the string table that shows `language` ("zh" or "en").
constexpr std::string_view tableLanguage(Language language) {
    return language == Language::ChineseSimplified ? "zh" : "en";
}

// The locale the process runs in: LC_ALL, else LC_MESSAGES, else LANG (empty when none is set).
std::string systemLocale();

}  // namespace ef::game
