/*
 * Runs the splash page's fallback timer. Creation hides the popup and starts a wait; when the wait
 * runs out, the popup appears and its button gets the handler that loads the menu.
 */
#include "game/frontend/spl_page_control.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/ui_button.h"
#include "game/scene_numbers.h"

namespace ef::game {
namespace {
// Both names run the same coroutine; separate names let HandleOnFinish stop the first wait and
// start its own.
constexpr const char* kFirstCheck = "CheckNetWorkError1";
constexpr const char* kLaterCheck = "CheckNetWorkError2";
}  // namespace

void splPageControl::describe(ClassBuilder<splPageControl>& c) {
    c.field("popupNetwork", &splPageControl::popupNetwork)
        .field("btnStartGame", &splPageControl::btnStartGame)
        .method("TaskOnClickPopUp", &splPageControl::TaskOnClickPopUp)
        .method("HandleOnFinish", &splPageControl::HandleOnFinish)
        .sequence(kFirstCheck, &splPageControl::checkNetworkError)
        .sequence(kLaterCheck, &splPageControl::checkNetworkError);
}

void splPageControl::onCreated() {
    if (Object* popup = popupNetwork.get()) popup->setActive(false);
    startSequence(kFirstCheck);
    log::info("aaaaaaa");
    log::info("bbbbbbb");
}

Sequence splPageControl::checkNetworkError() {
    // If HandleOnFinish comes 5 seconds in, the first wait is dropped and the popup appears at 5 +
    // 7 = 12 seconds.
    co_await waitSeconds(kFallbackSeconds);
    if (Object* popup = popupNetwork.get()) popup->setActive(true);
    if (UiButton* button = btnStartGame.get()) button->onClick().add(*this, &splPageControl::TaskOnClickPopUp);
}

// Loads the menu by index, so NextSceneIndex is not touched.
void splPageControl::TaskOnClickPopUp() { runtime().scenes().loadScene(scenes::kMenuIndex); }

void splPageControl::HandleOnFinish() {
    stopSequence(kFirstCheck);
    startSequence(kLaterCheck);
    log::info("cccccccc");
}

}  // namespace ef::game
