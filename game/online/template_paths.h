#pragma once
// Template paths of networked creation. A path names an online template, with
// or without the folder "Prefabs" ("Prefabs/PlayerRBoy" or "PlayerRBoy"); it
// stands for templates/online/<name>.tj. Paths come from other devices, so
// anything else (other folders, dots, slashes) is refused.
#include <optional>
#include <string>
#include <string_view>

namespace ef::game {

inline constexpr const char* kTemplateFolder = "Prefabs";

// The content-relative template file of a creation path; nothing when the path is refused.
std::optional<std::string> onlineTemplateFile(std::string_view path);

}  // namespace ef::game
