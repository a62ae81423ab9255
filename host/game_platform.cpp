/*
 * Formats host call arguments as text and decides who ends the application, from the host's answer
 * and the success of its "Quit".
 */
#include "host/game_platform.h"

#include "engine/core/log.h"

namespace ef::host {

std::string argumentText(const HostArg& arg) {
    if (const auto* text = std::get_if<std::string>(&arg)) return *text;
    return std::to_string(std::get<std::int32_t>(arg));
}

std::string argumentText(const HostArgs& args) {
    if (args.empty()) return "空";
    std::string text;
    for (const HostArg& arg : args) {
        // "REVIVE" and 1 give "REVIVE;1;".
        text += argumentText(arg);
        text += ';';
    }
    return text;
}

bool GamePlatform::Quit(std::int32_t language) {
    const std::optional<int> answer = QueryQuitPermission();
    if (!answer) {
        log::info("退出权限查询无结果，游戏自行退出", "host");
        return true;
    }
    // Only 0 lets the game end itself; on 1 the host's "Quit" is called, and false is returned if
    // that succeeds.
    const bool bySelf = *answer == 0;
    log::info("退出权限查询结果：" + std::to_string(*answer) + (bySelf ? "，游戏自行退出" : "，由宿主退出"), "host");
    if (bySelf) return true;
    if (Call("Quit", {language})) return false;
    log::info("宿主未能退出，游戏自行退出", "host");
    return true;
}

}  // namespace ef::host
