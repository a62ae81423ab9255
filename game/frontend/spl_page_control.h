#pragma once
// A splash page with a fallback: when the page is still up seven seconds
// after it appeared, a popup with a start button shows, which opens the main
// menu directly. HandleOnFinish (bound in the scene) restarts the wait.
#include "engine/core/component.h"

namespace ef {
class UiButton;
}

namespace ef::game {

class splPageControl : public Component {
public:
    static constexpr const char* kClassName = "splPageControl";
    static constexpr float kFallbackSeconds = 7.0f;
    static void describe(ClassBuilder<splPageControl>& c);

    ObjectRef popupNetwork;
    Ref<UiButton> btnStartGame;

    void TaskOnClickPopUp();
    void HandleOnFinish();

    void onCreated() override;

private:
    Sequence checkNetworkError();
};

}  // namespace ef::game
