#pragma once
// The loading screen. It loads the scene in the next-scene slot
// (Constant::Data::NextSceneIndex) in the background and fills its bar one
// percent a frame: following the load while the load is ahead and below 0.9,
// then on to 100 without looking at the load again. Only then may the new
// scene replace it. A slot that names no scene, or a scene that fails to load,
// is logged and the main menu is loaded instead.
#include <memory>

#include "engine/core/component.h"

namespace ef {
class AsyncSceneLoad;
class UiImage;
}  // namespace ef

namespace ef::game {

class LoadingForm : public Component {
public:
    static constexpr const char* kClassName = "LoadingForm";
    static constexpr float kStartDelay = 0.2f;  // seconds of game time before the load starts
    static void describe(ClassBuilder<LoadingForm>& c);

    Ref<UiImage> loadImg;
    float nowProgress = 0;  // percent shown, 0 to 100

    void onStart() override;

private:
    Sequence load();
    std::shared_ptr<AsyncSceneLoad> startLoad();
    void step();
};

}  // namespace ef::game
