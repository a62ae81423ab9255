#pragma once
// The privacy agreement form. The framework's start-up check shows it with the
// agree / disagree layout (`isOut` true); with `isOut` false it only informs
// and closes with its ok button.
#include <string>

#include "engine/core/component.h"
#include "game/scene_numbers.h"

namespace ef {
class UiButton;
class UiText;
}  // namespace ef

namespace ef::game {

class AgreementForm : public Component {
public:
    static constexpr const char* kClassName = "AgreementForm";
    static constexpr const char* kTitleKey = "agreement.title";  // string table keys
    static constexpr const char* kTextKey = "agreement.text";
    static void describe(ClassBuilder<AgreementForm>& c);

    Ref<UiButton> agreeBtn, disagreeBtn, okBtn;
    Ref<UiText> title, content;
    bool isOut = false;
    std::string splashName = scenes::kSplashScene;

    void OnClickOk();
    // Records the agreement in the framework's settings and opens the splash scene.
    void OnClickAgree();
    // Asks the framework to end the application.
    void OnClickDisagree();

    void onStart() override;
    void onEnabled() override;
    void onDisabled() override;
};

}  // namespace ef::game
