#pragma once
// Languages of the framework's localization, with the values the host receives.
#include <optional>
#include <string_view>

namespace ef::game {

enum class Language { Unspecified = 0, ChineseSimplified = 1, English = 2 };

constexpr std::optional<Language> parseLanguage(std::string_view name) {
    if (name == "Unspecified") return Language::Unspecified;
    if (name == "ChineseSimplified") return Language::ChineseSimplified;
    if (name == "English") return Language::English;
    return std::nullopt;
}

}  // namespace ef::game
