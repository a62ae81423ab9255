/*
 * Plays the host on a desktop by logging each call and reporting success; only "Quit" has a
 * further effect, a request to the runtime to stop.
 */
#include "host/desktop/platform_desktop.h"

#include <array>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace ef::host {
namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 3> kPages{{
    {"MoreWonderful", "more games"},
    {"ShowContact", "customer service"},
    {"PrivacyPolicy", "privacy policy"},
}};

void requestQuit() {
    // With no current runtime there is nothing to stop, and the call does nothing.
    if (Runtime* runtime = Runtime::currentOrNull()) runtime->requestQuit();
}

}  // namespace

bool PlatformDesktop::Call(std::string_view method, const HostArgs& args) {
    log::info("desktop host call " + std::string(method) + " [" + argumentText(args) + "]", "host");
    for (const auto& [name, page] : kPages)
        if (method == name) log::info("desktop host: the " + std::string(page) + " page opens on a phone", "host");
    if (method == "Quit") requestQuit();
    return true;
}

std::optional<int> PlatformDesktop::QueryQuitPermission() {
    log::info("desktop host call QueryQuitPermission [空]", "host");
    // 0 makes GamePlatform::Quit return true without calling "Quit" on this host.
    return 0;
}

}  // namespace ef::host
