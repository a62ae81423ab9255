/*
 * Drives the main menu from stored progress, a few popups and two page numbers. At start it
 * prepares the progress keys, opens the earned level entries and may reopen a level popup for a
 * player coming back from a level. The click handlers mostly change a page number or show and hide
 * popups, and onFrame then redraws the pages from those numbers. A chosen level goes through
 * openLevel, which leaves its build index in the shared next-scene slot and loads the loading
 * scene. Bg tells the back key whether to close popups or to offer the exit.
 */
#include "game/frontend/button_start_game.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/runtime.h"
#include "engine/prefs/pref_store.h"
#include "engine/scene/scene_manager.h"
#include "game/core/progress.h"
#include "game/frontend/progress_keys.h"
#include "game/scene_numbers.h"
#include "game/level/input_manager.h"
#include "game/publisher/ad_component.h"
#include "game/publisher/constant.h"
#include "game/publisher/game_entry.h"

namespace ef::game {
namespace {

// An unset reference counts as inactive.
bool active(const ObjectRef& o) {
    const Object* obj = o.get();
    return obj && obj->activeSelf();
}
void show(const ObjectRef& o, bool visible) {
    if (Object* obj = o.get()) obj->setActive(visible);
}
void play(const Ref<AudioSource>& source) {
    if (AudioSource* a = source.get()) a->play();
}

}  // namespace

void buttonStartGame::describe(ClassBuilder<buttonStartGame>& c) {
    using B = buttonStartGame;
    c.field("popUpSLNormal", &B::popUpSLNormal)
        .field("popUpSLEasy", &B::popUpSLEasy)
        .field("popSLM", &B::popSLM)
        .field("popCommingSoon", &B::popCommingSoon)
        .field("popOpenNor", &B::popOpenNor)
        .field("popRate", &B::popRate)
        .field("popRate2", &B::popRate2)
        .field("popExitGame", &B::popExitGame)
        .field("btnOnS", &B::btnOnS)
        .field("btnOffS", &B::btnOffS)
        .field("clockE", &B::clockE)
        .field("buttonLVE", &B::buttonLVE)
        .field("clock", &B::clock)
        .field("buttonLV", &B::buttonLV)
        .field("audioClick", &B::audioClick)
        .field("audioClickLv", &B::audioClickLv)
        .field("selectlv1to10", &B::selectlv1to10)
        .field("selectlv11to20", &B::selectlv11to20)
        .field("selectlv21to30", &B::selectlv21to30)
        .field("selectEasylv1tolv10", &B::selectEasylv1tolv10)
        .field("selectEasylv11tolv20", &B::selectEasylv11tolv20)
        .field("buttonNextNormal", &B::buttonNextNormal)
        .field("buttonPreviewNormal", &B::buttonPreviewNormal)
        .field("buttonNextEasy", &B::buttonNextEasy)
        .field("buttonPreviewEasy", &B::buttonPreviewEasy);
    // These names are the ones by which the operations are registered, so renaming one means
    // changing whatever refers to it by name.
    c.method("btnPlay", &B::btnPlay)
        .method("playEasyMode", &B::playEasyMode)
        .method("playNormalMode", &B::playNormalMode)
        .method("noThank", &B::noThank)
        .method("commingSoon", &B::commingSoon)
        .method("btnNext", &B::btnNext)
        .method("btnPreview", &B::btnPreview)
        .method("btnNextEasy", &B::btnNextEasy)
        .method("btnPreviewEasy", &B::btnPreviewEasy)
        .method("lv1", &B::lv1)
        .method("lv1Normal", &B::lv1Normal)
        .method("selectLV", &B::selectLV)
        .method("Onsound", &B::Onsound)
        .method("OffSound", &B::OffSound)
        .method("Rate", &B::Rate)
        .method("yesExit", &B::yesExit)
        .method("noExit", &B::noExit)
        .method("OnClickMoreWonderful", &B::OnClickMoreWonderful)
        .method("OnClickConnect", &B::OnClickConnect)
        .method("OnClickPolicy", &B::OnClickPolicy);
}

// Progress comes first, so the entries are already unlocked when one of the level popups is shown
// below.
void buttonStartGame::onStart() {
    setUpProgress();
    index = 1;
    indexEasy = 1;
    runtime().time().setTimeScale(1);
    Bg = true;
    // The pause belongs to the audio system and not to this menu, so the two sound buttons are
    // matched to it here. When nothing is paused they keep the state the scene gives them.
    if (const AudioSystem* audio = runtime().system<AudioSystem>(); audio && audio->paused()) {
        show(btnOnS, false);
        show(btnOffS, true);
    }
    pressed = false;
    // Opens the easy popup on its second page, levels 11 to 20. The flag is only read here, not
    // cleared.
    if (InputManager::inGame) {
        indexEasy = 2;
        show(popUpSLEasy, true);
    }
    // A one-time signal: it is cleared as it is used, so the next start of the menu does not open
    // the normal popup on page 3 again.
    if (InputManager::lastLevelLeft) {
        InputManager::lastLevelLeft = false;
        index = 3;
        show(popUpSLNormal, true);
    }
}

void buttonStartGame::setUpProgress() {
    PrefStore& store = PrefStore::current();
    // The key is tested before drawing, so the random gate is drawn once and then kept; passing
    // the draw to createIfAbsent would use up a random number at every start.
    if (!store.hasKey(progress::kRateKey)) progress::writeSaved(progress::kRateKey, progress::drawRatingGate(runtime().random()));
    progress::createIfAbsent(progress::kSkipItemKey, 3);
    // createIfAbsent returns true only for a key that was there before. On a first run the key has
    // just been given the none-won value, so there is nothing to unlock.
    if (progress::createIfAbsent(progress::kEasyKey, scenes::kEasyNoneWon))
        unlock(clockE, buttonLVE, scenes::easyEntryOpen, store.getInt(progress::kEasyKey));
    if (progress::createIfAbsent(progress::kNormalKey, scenes::kNormalNoneWon))
        unlock(clock, buttonLV, scenes::normalEntryOpen, store.getInt(progress::kNormalKey));
    progress::createIfAbsent(progress::kOpenNormalKey, 0);
    // Runs after the key is created with 0, and raises it to 1 once the easy series is won.
    // playNormalMode reads this key, and nothing in this class sets it back to 0 afterwards.
    if (store.getInt(progress::kEasyKey) >= scenes::kEasySeriesWon) progress::writeSaved(progress::kOpenNormalKey, 1);
}

// Entries are only ever opened here; locked ones keep what the scene gives them.
void buttonStartGame::unlock(const std::vector<ObjectRef>& locks, const std::vector<ObjectRef>& buttons,
                             bool (*open)(int, int), int stored) {
    // Locks and buttons are paired by position; if one list is longer, its surplus entries are
    // ignored. With 19 locks and 18 buttons, 18 pairs are handled.
    const std::size_t n = std::min(locks.size(), buttons.size());
    for (std::size_t i = 0; i < n; ++i) {
        // The index goes to the rule as it is, without the offset to a level number: i = 0 stands
        // for level 2.
        if (!open(static_cast<int>(i), stored)) continue;
        show(locks[i], false);
        show(buttons[i], true);
    }
}

void buttonStartGame::onFrame() {
    handleBackKey();
    showNormalPage();
    showEasyPage();
}

void buttonStartGame::handleBackKey() {
    const Input& in = runtime().input();
    // pressed lets one press act once: it is set here and cleared only when the key comes up.
    if (in.keyDown(Key::Escape) && !pressed) {
        pressed = true;
        // At the bare menu the first press shows the exit popup and a second one, while it is
        // still showing, quits. With Bg false a press only closes the play popups and sets Bg, so
        // it takes another press to reach the exit popup.
        if (Bg) {
            if (active(popExitGame)) runtime().requestQuit();
            else show(popExitGame, true);
        } else {
            closePlayPopups();
            Bg = true;
        }
    }
    if (in.keyUp(Key::Escape)) pressed = false;
}

// Derives every button and group from index on each frame, so the handlers need only change the
// number. On page 2 both arrows and the levels 11 to 20 show; on page 3 the next arrow is hidden.
// A value outside 1 to 3 leaves the last page as it was.
void buttonStartGame::showNormalPage() {
    if (index < 1 || index > 3) return;
    show(buttonNextNormal, index < 3);
    show(buttonPreviewNormal, index > 1);
    show(selectlv1to10, index == 1);
    show(selectlv11to20, index == 2);
    show(selectlv21to30, index == 3);
}

void buttonStartGame::showEasyPage() {
    if (indexEasy < 1 || indexEasy > 2) return;
    show(buttonNextEasy, indexEasy == 1);
    show(buttonPreviewEasy, indexEasy == 2);
    show(selectEasylv1tolv10, indexEasy == 1);
    show(selectEasylv11tolv20, indexEasy == 2);
}

// Leaves Bg alone, so callers set it to true themselves. The exit and rating popups are not
// touched.
void buttonStartGame::closePlayPopups() {
    if (active(popSLM)) show(popSLM, false);
    show(popUpSLNormal, false);
    show(popUpSLEasy, false);
    show(popCommingSoon, false);
    show(popOpenNor, false);
}

void buttonStartGame::click() { play(audioClick); }

// A level that is not shipped yet shows the coming-soon notice instead of loading.
void buttonStartGame::openLevel(int buildIndex) {
    if (!runtime().scenes().findEntry(buildIndex)) {
        show(popCommingSoon, true);
        return;
    }
    // The slot must be filled before the loading scene runs, because LoadingForm reads its target
    // from there.
    Constant::Data::NextSceneIndex = buildIndex;
    runtime().scenes().loadScene(scenes::kLoadingScene);
}

void buttonStartGame::btnPlay() {
    click();
    show(popSLM, true);
    // From here the back key closes the popups instead of offering to exit.
    Bg = false;
}

void buttonStartGame::playEasyMode() {
    click();
    show(popSLM, false);
    show(popUpSLEasy, true);
}

void buttonStartGame::playNormalMode() {
    click();
    // Until the easy series has been won, the notice popOpenNor appears in place of the level
    // popup.
    const bool open = PrefStore::current().getInt(progress::kOpenNormalKey) == 1;
    show(popSLM, false);
    show(open ? popUpSLNormal : popOpenNor, true);
}

void buttonStartGame::noThank() {
    click();
    closePlayPopups();
    Bg = true;
}

void buttonStartGame::commingSoon() { show(popCommingSoon, true); }

// No bound is checked here; showNormalPage keeps the player in range by hiding this arrow on page
// 3 and the other on page 1.
void buttonStartGame::btnNext() {
    click();
    ++index;
}

void buttonStartGame::btnPreview() {
    click();
    --index;
}

void buttonStartGame::btnNextEasy() {
    click();
    ++indexEasy;
}

void buttonStartGame::btnPreviewEasy() {
    click();
    --indexEasy;
}

// Goes straight to openLevel, without the rating-gate test that selectLV makes.
void buttonStartGame::lv1() {
    play(audioClickLv);
    openLevel(scenes::kEasyFirstIndex);
}

void buttonStartGame::lv1Normal() {
    play(audioClickLv);
    openLevel(scenes::kNormalFirstIndex);
}

void buttonStartGame::selectLV(int levelindex) {
    click();
    // Only this one button is gated: while the gate is on it shows popRate2 and loads nothing.
    // Other indexes go directly to openLevel.
    if (levelindex == scenes::kRatingGateButtonIndex && progress::ratingGateOn()) {
        show(popRate2, true);
        return;
    }
    openLevel(levelindex);
}

// Pauses the whole audio system, after the click sound has been started, and swaps the two
// buttons; OffSound reverses both. AudioControl::enbaleSound is not involved.
void buttonStartGame::Onsound() {
    click();
    if (AudioSystem* audio = runtime().system<AudioSystem>()) audio->setPaused(true);
    show(btnOnS, false);
    show(btnOffS, true);
}

void buttonStartGame::OffSound() {
    click();
    if (AudioSystem* audio = runtime().system<AudioSystem>()) audio->setPaused(false);
    show(btnOnS, true);
    show(btnOffS, false);
}

void buttonStartGame::Rate() {
    click();
    show(popRate, true);
}

void buttonStartGame::yesExit() { runtime().requestQuit(); }

void buttonStartGame::noExit() { show(popExitGame, false); }

void buttonStartGame::OnClickMoreWonderful() {
    if (AdComponent* ad = GameEntry::Ad()) ad->MoreWonderful({});
}

void buttonStartGame::OnClickConnect() {
    if (AdComponent* ad = GameEntry::Ad()) ad->ContactCustomerService({});
}

void buttonStartGame::OnClickPolicy() {
    if (AdComponent* ad = GameEntry::Ad()) ad->PrivacyPolicy({});
}

}  // namespace ef::game
