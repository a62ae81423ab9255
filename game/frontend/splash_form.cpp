/*
 * Counts game time frame by frame and, past the limit, moves on through the loading screen.
 */
#include "game/frontend/splash_form.h"

#include "engine/core/runtime.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/ui_text.h"
#include "game/scene_numbers.h"
#include "game/publisher/constant.h"

namespace ef::game {

void SplashForm::describe(ClassBuilder<SplashForm>& c) {
    c.field("info", &SplashForm::info).field("mainMenuName", &SplashForm::mainMenuName);
}

void SplashForm::onStart() {
    if (UiText* text = info.get()) text->setText({});
    t = 0;
}

void SplashForm::onFrame() {
    t += runtime().time().deltaTime();
    if (t <= kShowSeconds) return;
    // Restarting the count keeps the following frame from asking for the load again.
    t = 0;
    // Must be set before the load, as the loading screen takes its destination from here.
    Constant::Data::NextSceneIndex = scenes::kMenuIndex;
    runtime().scenes().loadScene(mainMenuName);
}

}  // namespace ef::game
