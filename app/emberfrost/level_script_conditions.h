#pragma once
// Input scripts' conditions and probes on the level being played.
#include "app/emberfrost/script_player.h"

namespace ef::app {

class LevelScriptConditions final : public ScriptConditions {
public:
    explicit LevelScriptConditions(Runtime& runtime) : runtime_(runtime) {}
    std::function<bool()> compile(const std::string& condition) override;
    std::string state() override;

private:
    Runtime& runtime_;
};

}  // namespace ef::app
