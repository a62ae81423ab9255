#pragma once
// The timed splash: shows for a little over three seconds of game time, then
// opens `mainMenuName` (the loading screen), which loads the main menu.
#include <string>

#include "engine/core/component.h"
#include "game/scene_numbers.h"

namespace ef {
class UiText;
}

namespace ef::game {

class SplashForm : public Component {
public:
    static constexpr const char* kClassName = "SplashForm";
    static constexpr float kShowSeconds = 3.0f;
    static void describe(ClassBuilder<SplashForm>& c);

    Ref<UiText> info;
    float t = 0;  // seconds shown
    std::string mainMenuName = scenes::kLoadingScene;

    void onStart() override;
    void onFrame() override;
};

}  // namespace ef::game
