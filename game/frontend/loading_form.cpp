#include "game/frontend/loading_form.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/ui_image.h"
#include "game/scene_numbers.h"
#include "game/publisher/constant.h"

namespace ef::game {
namespace {
constexpr const char* kTag = "frontend";
constexpr float kActivationProgress = 0.9f;  // a background load holds here until allowed
}  // namespace

void LoadingForm::describe(ClassBuilder<LoadingForm>& c) { c.field("loadImg", &LoadingForm::loadImg); }

void LoadingForm::onStart() {
    nowProgress = 0;
    if (UiImage* bar = loadImg.get()) bar->setFillAmount(0);
    startSequence(load());
}

void LoadingForm::step() {
    nowProgress += 1;
    if (UiImage* bar = loadImg.get()) bar->setFillAmount(nowProgress / 100);
}

std::shared_ptr<AsyncSceneLoad> LoadingForm::startLoad() {
    SceneManager& scenes = runtime().scenes();
    int target = Constant::Data::NextSceneIndex;
    if (!scenes.findEntry(target)) {
        log::error("no scene has build index " + std::to_string(target) + "; loading the main menu instead", kTag);
        target = scenes::kMenuIndex;
    }
    return scenes.loadSceneAsync(target);
}

Sequence LoadingForm::load() {
    co_await waitSeconds(kStartDelay);
    const std::shared_ptr<AsyncSceneLoad> op = startLoad();
    if (!op) co_return;
    op->allowSceneActivation = false;
    // Every step of the bar happens at the end of a frame: one percent a frame.
    co_await endOfFrame();
    while (op->progress() < kActivationProgress && nowProgress < op->progress() * 100) {
        step();
        co_await endOfFrame();
    }
    while (nowProgress < 100) {
        step();
        co_await endOfFrame();
    }
    op->allowSceneActivation = true;
    // On success the new scene replaces this one and the sequence ends with it.
    while (!op->isDone()) co_await nextFrame();
    if (op->failed() && op->scene().buildIndex != scenes::kMenuIndex) {
        log::error("scene " + op->scene().name + " could not be loaded; loading the main menu instead", kTag);
        runtime().scenes().loadScene(scenes::kMenuIndex);
    }
}

}  // namespace ef::game
