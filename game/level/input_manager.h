#pragma once
// The level controller of local play: markers of the active character, the
// swap, pause, the door walk-in, the win and the victory, the pop-up buttons,
// and the death pop-ups, revival and skip item. A won attempt's time and
// deaths go to the level's own records (level_records.h), shown on the
// victory pop-up.
#include <string>

#include "engine/core/component.h"
#include "game/core/touch_button.h"
#include "game/publisher/global_event_args.h"

namespace ef {
class Animator;
class AudioSource;
class UiText;
}  // namespace ef

namespace ef::game {

class InputManager : public Component {
public:
    static constexpr const char* kClassName = "InputManager";
    static void describe(ClassBuilder<InputManager>& c);

    static constexpr float kDoorReach = 3000;
    static constexpr float kVictoryDelay = 0.5f;

    static inline Ref<InputManager> manager;  // the controller of the current scene
    static inline bool fire = false;          // true: the fire character has the input; never reset
    static inline bool inGame = false;        // left easy level 10 under the rating gate
    static inline bool lastLevelLeft = false;  // Next from the last level: the menu opens the normal grid

    // Scene data.
    Ref<touchButton> btnSwap;
    Ref<UiText> txtSkipItem;
    Ref<AudioSource> audioWin, audioBG, audioClick;
    bool win = false;
    ObjectRef doorF;
    ObjectRef popPause, popVic, popGO, popHS, popRemoveAds;
    Ref<Animator> animF, animI;  // unset: the characters' own
    ObjectRef sangF, sangI;      // unset: the characters' glows
    ObjectRef ImaRed, ImaBlue;
    bool isLoadGo = false;
    ObjectRef popItemSkip;
    Ref<UiText> txtTime, txtBest;  // on popVic: this attempt's time, the level's records

    // Found before the first frame.
    ObjectRef Pfire, Pwater;

    // Pop-up buttons.
    void btnPause();
    void btnResume();
    void btnReplay();
    void btnHome();
    void btnNext();

    // Death, revival and skip item.
    void die();
    void yesHoiSinh();
    void noHoiSinh();
    void OnReviveSuccess(EventSender sender, GlobalEventArgs* eventArgs);
    void CompleteMethod(bool completed, const std::string& advertiser);
    void btnXItemSkip();
    void btnBuyItemSkip();

    Sequence victory();

    void onCreated() override { manager = this; }
    // Whether one of the level's pop-ups is shown: the keyboard then steers no character.
    static bool popUpShown();
    void onStart() override;
    void onFrame() override;
    void onDestroyed() override;

    int reviveOffers() const { return counths_; }
    int deaths() const { return deaths_; }  // deaths handled in this level

private:
    void showSkipItems();
    void showMarkers();
    void readSwap();
    void pauseOnBack();
    template <class Character>
    void walkIn(bool entered, const ObjectRef& character, const ObjectRef& glow, const Ref<Animator>& anim);
    void handleWin();
    void recordAttempt();
    void playClick();
    void leaveTo(int buildIndex);

    bool isCalWin_ = false;
    bool swap_ = true;
    int counths_ = 0;
    int deaths_ = 0;
    int shownSkipItems_ = -1;  // what txtSkipItem shows; -1 before the first frame
    double startedAt_ = 0;     // game time of the first frame
    bool attemptRecorded_ = false;
};

}  // namespace ef::game
