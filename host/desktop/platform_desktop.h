#pragma once
// The desktop host shell: no adverts and no host pages. Every call is logged with
// its method and argument text; page requests say which page a phone would open;
// the game may always end itself, and "Quit" ends the application cleanly.
#include "host/game_platform.h"

namespace ef::host {

class PlatformDesktop : public GamePlatform {
public:
    bool Call(std::string_view method, const HostArgs& args) override;
    std::optional<int> QueryQuitPermission() override;
};

}  // namespace ef::host
