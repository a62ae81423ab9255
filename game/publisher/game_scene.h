#pragma once
// Hides the framework's loading panel and on-screen log when its object starts.
#include "engine/core/component.h"

namespace ef::game {

class GameScene : public Component {
public:
    static constexpr const char* kClassName = "GameScene";
    void onStart() override;
};

}  // namespace ef::game
