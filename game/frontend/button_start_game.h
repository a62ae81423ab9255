#pragma once
// The main menu: on its first frame it creates the progress keys and unlocks
// the level entries that the stored progress opens; every frame it handles the
// back key and shows the selected page of each level popup. Its operations are
// bound to the menu's buttons.
#include <vector>

#include "engine/core/component.h"

namespace ef {
class AudioSource;
}

namespace ef::game {

class buttonStartGame : public Component {
public:
    static constexpr const char* kClassName = "buttonStartGame";
    static void describe(ClassBuilder<buttonStartGame>& c);

    // Scene data.
    ObjectRef popUpSLNormal, popUpSLEasy, popSLM, popCommingSoon, popOpenNor, popRate, popRate2, popExitGame;
    ObjectRef btnOnS, btnOffS;
    std::vector<ObjectRef> clockE, buttonLVE;  // easy levels 2 to 20: entry i is level i + 2
    std::vector<ObjectRef> clock, buttonLV;    // normal levels 2 to 30
    Ref<AudioSource> audioClick, audioClickLv;
    ObjectRef selectlv1to10, selectlv11to20, selectlv21to30;
    ObjectRef selectEasylv1tolv10, selectEasylv11tolv20;
    ObjectRef buttonNextNormal, buttonPreviewNormal, buttonNextEasy, buttonPreviewEasy;

    // State.
    bool Bg = true;     // no popup opened through the play button is open
    int index = 1;      // page of the normal popup, 1 to 3
    int indexEasy = 1;  // page of the easy popup, 1 to 2
    bool pressed = false;  // the back key is held since it last acted

    void btnPlay();
    void playEasyMode();
    void playNormalMode();
    void noThank();
    void commingSoon();
    void btnNext();
    void btnPreview();
    void btnNextEasy();
    void btnPreviewEasy();
    void lv1();
    void lv1Normal();
    void selectLV(int levelindex);
    void Onsound();
    void OffSound();
    void Rate();
    void yesExit();
    void noExit();
    void OnClickMoreWonderful();
    void OnClickConnect();
    void OnClickPolicy();

    void onStart() override;
    void onFrame() override;

private:
    void setUpProgress();
    void unlock(const std::vector<ObjectRef>& locks, const std::vector<ObjectRef>& buttons, bool (*open)(int, int),
                int stored);
    void handleBackKey();
    void showNormalPage();
    void showEasyPage();
    void closePlayPopups();
    void click();
    void openLevel(int buildIndex);
};

}  // namespace ef::game
