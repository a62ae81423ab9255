/*
 * Maps a creation path to a file name by stripping one optional folder prefix and accepting only a
 * short plain name.
 */
#include "game/online/template_paths.h"

#include <algorithm>

namespace ef::game {
namespace {

constexpr std::size_t kMaxNameLength = 64;

bool plainName(std::string_view name) {
    return !name.empty() && name.size() <= kMaxNameLength && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

}  // namespace

std::optional<std::string> onlineTemplateFile(std::string_view path) {
    const std::string_view folder = std::string_view(kTemplateFolder);
    // The size test keeps the index in range. Only one prefix goes: "Prefabs/Prefabs/X" leaves a
    // slash and is refused, as is "Prefabs/", which leaves nothing.
    if (path.size() > folder.size() && path.substr(0, folder.size()) == folder && path[folder.size()] == '/')
        path.remove_prefix(folder.size() + 1);
    if (!plainName(path)) return std::nullopt;
    return "templates/online/" + std::string(path) + ".tj";
}

}  // namespace ef::game
