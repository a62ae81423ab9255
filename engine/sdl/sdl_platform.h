#pragma once
// The desktop platform: URLs open in the system browser.
#include "engine/core/runtime.h"

namespace ef {

class SdlPlatform final : public Platform {
public:
    void openUrl(const std::string& url) override;
};

}  // namespace ef
