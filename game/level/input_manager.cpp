/*
 * Runs a level from start to exit: character switching, pausing, death and revival, the win, and
 * the popups and buttons around them. Each frame refreshes the display, reads input, walks
 * characters into their open doors and then checks for the win. Popups double as state, since
 * several handlers look at which ones are active before acting. Pausing and dying stop the time
 * scale, and leaving the level sets it back to 1. Exits to another scene go through leaveTo, which
 * passes the destination to the loading scene.
 */
#include "game/level/input_manager.h"

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/string_table.h"
#include "engine/ui/ui_text.h"
#include "game/characters/fire_controller.h"
#include "game/characters/ice_controller.h"
#include "game/core/animator_names.h"
#include "game/core/level_records.h"
#include "game/core/notice_board.h"
#include "game/core/progress.h"
#include "game/core/tags.h"
#include "game/mechanisms/open_door.h"
#include "game/publisher/ad_component.h"
#include "game/publisher/constant.h"
#include "game/publisher/event_component.h"
#include "game/publisher/game_entry.h"
#include "game/publisher/revive_event.h"
#include "game/scene_numbers.h"

namespace ef::game {
namespace {


// An object under an inactive parent counts as not active, even if it is switched on itself.
bool active(const ObjectRef& o) {
    const Object* obj = o.get();
    return obj && obj->activeInHierarchy();
}
void show(const ObjectRef& o, bool visible) {
    if (Object* obj = o.get()) obj->setActive(visible);
}
void play(const Ref<AudioSource>& source) {
    if (AudioSource* a = source.get()) a->play();
}
// Gives an empty reference when the character or its component is absent; show ignores it.
template <class Character>
ObjectRef arrowOf(const ObjectRef& character) {
    const Character* c = character ? character->getComponent<Character>() : nullptr;
    return c ? c->arrow : ObjectRef{};
}
// The animation machine and glow a scene left unset: the character's own.
template <class Character>
void takeFromCharacter(const ObjectRef& character, Ref<Animator>& anim, ObjectRef& glow) {
    const Object* o = character.get();
    if (!o) return;
    // Only empty slots are filled, so what the scene sets wins over the character's own.
    if (!anim) anim = o->getComponent<Animator>();
    if (const Character* c = o->getComponent<Character>(); c && !glow) glow = c->sang;
}
template <class Character>
void revive(const ObjectRef& character) {
    if (Character* c = character ? character->getComponent<Character>() : nullptr) c->hoisinh();
}
// Subscribe and Unsubscribe each get a handler built here from the same instance and method, so
// the second call names the same handler without storing it.
EventHandler reviveHandler(InputManager* m) { return EventHandler(m, &InputManager::OnReviveSuccess); }

}  // namespace

void InputManager::describe(ClassBuilder<InputManager>& c) {
    c.field("btnSwap", &InputManager::btnSwap)
        .field("txtSkipItem", &InputManager::txtSkipItem)
        .field("audioWin", &InputManager::audioWin)
        .field("audioBG", &InputManager::audioBG)
        .field("audioClick", &InputManager::audioClick)
        .field("win", &InputManager::win)
        .field("doorF", &InputManager::doorF)
        .field("popPause", &InputManager::popPause)
        .field("popVic", &InputManager::popVic)
        .field("popGO", &InputManager::popGO)
        .field("popHS", &InputManager::popHS)
        .field("popRemoveAds", &InputManager::popRemoveAds)
        .field("animF", &InputManager::animF)
        .field("animI", &InputManager::animI)
        .field("sangF", &InputManager::sangF)
        .field("sangI", &InputManager::sangI)
        .field("ImaRed", &InputManager::ImaRed)
        .field("ImaBlue", &InputManager::ImaBlue)
        .field("isLoadGo", &InputManager::isLoadGo)
        .field("popItemSkip", &InputManager::popItemSkip)
        .field("txtTime", &InputManager::txtTime)
        .field("txtBest", &InputManager::txtBest)
        .method("btnPause", &InputManager::btnPause)
        .method("btnResume", &InputManager::btnResume)
        .method("btnReplay", &InputManager::btnReplay)
        .method("btnHome", &InputManager::btnHome)
        .method("btnNext", &InputManager::btnNext)
        .method("die", &InputManager::die)
        .method("yesHoiSinh", &InputManager::yesHoiSinh)
        .method("noHoiSinh", &InputManager::noHoiSinh)
        .method("btnXItemSkip", &InputManager::btnXItemSkip)
        .method("btnBuyItemSkip", &InputManager::btnBuyItemSkip)
        .sequence("victory", &InputManager::victory);
}

void InputManager::onStart() {
    if (EventComponent* bus = GameEntry::Event()) bus->Subscribe(ReviveEvent::EventId, reviveHandler(this));
    // Death and pause leave the scale at 0, so a level sets it running again itself.
    gameTime().setTimeScale(1);
    counths_ = 0;
    deaths_ = 0;
    Pfire = runtime().findWithTag(tags::kFire);
    Pwater = runtime().findWithTag(tags::kIce);
    // The tag lookups above must come first, since the missing animators and glows are taken from
    // the characters they find.
    takeFromCharacter<FireController>(Pfire, animF, sangF);
    takeFromCharacter<IceController>(Pwater, animI, sangI);
    isCalWin_ = false;
    swap_ = true;
    startedAt_ = gameTime().time();
}

void InputManager::onDestroyed() {
    if (EventComponent* bus = GameEntry::Event()) bus->Unsubscribe(ReviveEvent::EventId, reviveHandler(this));
}

void InputManager::onFrame() {
    showSkipItems();
    showMarkers();
    readSwap();
    pauseOnBack();
    const OpenDoor* door = OpenDoor::opdoor.get();
    walkIn<FireController>(door && door->fireOpenDoor, Pfire, sangF, animF);
    walkIn<IceController>(door && door->iceOpenDoor, Pwater, sangI, animI);
    // Latches: win is not cleared here when the door's flag drops, and isCalWin_ ends the handling
    // once the win is recorded.
    if (door && door->openFire) win = true;
    if (win && !isCalWin_) handleWin();
}

void InputManager::showSkipItems() {
    const int count = progress::skipItems();
    // The text is rebuilt only when the count changes, not on each frame.
    if (count == shownSkipItems_) return;
    shownSkipItems_ = count;
    if (UiText* t = txtSkipItem.get()) t->setText(std::to_string(count));
}

// A character that went through the door keeps no marker while it fades out there.
void InputManager::showMarkers() {
    const OpenDoor* door = OpenDoor::opdoor.get();
    show(ImaBlue, !fire);
    show(ImaRed, fire);
    // At most one arrow shows: with fire active and its door entered, neither does.
    show(arrowOf<FireController>(Pfire), fire && !(door && door->fireOpenDoor));
    show(arrowOf<IceController>(Pwater), !fire && !(door && door->iceOpenDoor));
}

bool InputManager::popUpShown() {
    // Static, so it answers for the current manager; with none it reports no popup.
    const InputManager* m = manager.get();
    if (!m) return false;
    for (const ObjectRef* pop : {&m->popPause, &m->popVic, &m->popGO, &m->popHS, &m->popRemoveAds, &m->popItemSkip})
        if (active(*pop)) return true;
    return false;
}

void InputManager::readSwap() {
    const ButtonState state = stateOf(btnSwap);
    // One hold makes one swap: swap_ drops here and returns only when the button state is back to
    // None. While either character is inactive swap_ stays set, so a button still held swaps as
    // soon as both are active.
    if (state == ButtonState::Held && swap_ && active(Pwater) && active(Pfire)) {
        fire = !fire;
        swap_ = false;
    }
    if (state == ButtonState::None) swap_ = true;
}

void InputManager::pauseOnBack() {
    if (!input().key(Key::Escape)) return;
    // Pausing over one of these popups would let btnResume restart time beneath it.
    if (active(popGO) || active(popVic) || active(popHS) || active(popRemoveAds)) return;
    show(popPause, true);
    gameTime().setTimeScale(0);
}

template <class Character>
void InputManager::walkIn(bool entered, const ObjectRef& character, const ObjectRef& glow, const Ref<Animator>& anim) {
    // Runs on each frame until the character goes inactive. The active test also proves that the
    // reference is filled, which the dereference below relies on.
    if (!entered || !active(character)) return;
    if (const Object* door = doorF.get()) {
        Transform& t = character->transform();
        // Moves at most kDoorReach per frame and stops on the door's position without passing it.
        t.setPosition(moveTowards(t.position(), door->transform().position(), kDoorReach));
    }
    show(glow, false);
    if (Animator* a = anim.get()) a->setBool(anim::kIsVic, true);
    // These flags belong to the character's class, so the other character can still move to its
    // own door.
    Character::canJump = false;
    Character::canMove = false;
}

void InputManager::handleWin() {
    // When this returns false, isCalWin_ stays unset and the next frame tries again. The attempt
    // is recorded before that early return, and attemptRecorded_ keeps the repeats from recording
    // it twice.
    const bool recorded = progress::recordWin(runtime().scenes().activeSceneIndex());
    if (!attemptRecorded_) recordAttempt();
    if (!recorded) return;
    isCalWin_ = true;
    startSequence(victory(), "victory");
}

// Once per attempt, also where the saved progress records nothing.
void InputManager::recordAttempt() {
    attemptRecorded_ = true;
    const int ms = records::toMilliseconds(gameTime().time() - startedAt_);
    // Records are kept per scene name; the result carries the best time and fewest deaths shown
    // below, and whether this time is a new best.
    const records::Attempt a = records::recordWin(runtime().scenes().activeSceneName(), ms, deaths_);
    const StringTable& strings = StringTable::current();
    std::string time = strings.format("level.attemptTime", {{"time", records::formatTime(ms)}});
    if (a.newBestTime) time += "  " + strings.text("level.newBest");
    if (UiText* t = txtTime.get()) t->setText(std::move(time));
    if (UiText* t = txtBest.get())
        t->setText(strings.format("level.best", {{"time", records::formatTime(a.record.bestMs)},
                                                 {"deaths", std::to_string(a.record.fewestDeaths)}}));
}

Sequence InputManager::victory() {
    log::info("show banner");
    play(audioWin);
    if (AudioSource* a = audioBG.get()) a->stop();
    // The sound changes at once, while the popup waits for the delay.
    co_await waitSeconds(kVictoryDelay);
    show(popVic, true);
}

void InputManager::playClick() { play(audioClick); }

void InputManager::btnPause() {
    playClick();
    // Same reason as in pauseOnBack: a pause on top of an end popup could be resumed into a
    // stopped level.
    if (active(popGO) || active(popVic) || active(popHS)) return;
    show(popPause, true);
    gameTime().setTimeScale(0);
}

void InputManager::btnResume() {
    playClick();
    show(popPause, false);
    gameTime().setTimeScale(1);
}

void InputManager::leaveTo(int buildIndex) {
    // The destination must be in place before the loading scene opens. The time scale is restored
    // because these buttons are often pressed on popups that stopped time.
    Constant::Data::NextSceneIndex = buildIndex;
    runtime().scenes().loadScene(scenes::kLoadingScene);
    gameTime().setTimeScale(1);
}

void InputManager::btnReplay() {
    log::info("show inter");
    playClick();
    // A replay names the current level as the destination, so it is loaded afresh through the
    // loading scene.
    leaveTo(runtime().scenes().activeSceneIndex());
}

void InputManager::btnHome() {
    log::info("show inter");
    playClick();
    leaveTo(scenes::kMenuIndex);
}

// A next level that is not shipped yet shows the coming-soon notice and the level stays.
// Past the last level lies the loading scene, so Next there goes home to the normal grid.
void InputManager::btnNext() {
    const int current = runtime().scenes().activeSceneIndex();
    const bool gate = current == scenes::kRatingGateLastLevelIndex && progress::ratingGateOn();
    const bool last = current == scenes::kLastLevelIndex;
    // The gate and the last level skip this test because they lead to the menu, not to current +
    // 1. On other levels a missing entry ends the method before anything is left.
    if (!gate && !last && !runtime().scenes().findEntry(current + 1)) {
        playClick();
        if (NoticeBoard* board = NoticeBoard::Instance.get()) board->show(NoticeBoard::kComingSoonKey);
        return;
    }
    log::info("show inter");
    playClick();
    if (gate) inGame = true;
    if (last) lastLevelLeft = true;
    leaveTo(gate || last ? scenes::kMenuIndex : current + 1);
}

void InputManager::die() {
    ++deaths_;
    log::info("show banner");
    // A second death while a popup is up, such as both characters dying together, adds to deaths_
    // but does not change the popup.
    if (!active(popHS) && !active(popGO)) {
        // The first death of a level offers popHS and sets counths_ to 1; the next one goes
        // straight to popGO.
        if (counths_ != 0) {
            show(popHS, false);
            show(popGO, true);
        } else {
            show(popHS, true);
            counths_ = 1;
        }
    }
    gameTime().setTimeScale(0);
}

void InputManager::yesHoiSinh() {
    playClick();
    // Only asks for the video. popHS stays up until the revive event reaches OnReviveSuccess.
    if (AdComponent* ad = GameEntry::Ad()) ad->ShowRewardedVideoAd({std::string("REVIVE")});
}

void InputManager::noHoiSinh() {
    playClick();
    show(popHS, false);
    // isLoadGo works once: it suppresses popGO for this refusal and is then cleared.
    if (isLoadGo) isLoadGo = false;
    else show(popGO, true);
}

void InputManager::OnReviveSuccess(EventSender, GlobalEventArgs* eventArgs) {
    // Other event types, and a null argument, fail the cast and are ignored.
    if (dynamic_cast<ReviveEvent*>(eventArgs)) CompleteMethod(true, {});
}

void InputManager::CompleteMethod(bool completed, const std::string&) {
    if (!completed) return;
    log::info("开始复活");
    // Two separate tests, since both characters may be dead and each is revived only if its own
    // flag is set.
    if (FireController::Die) revive<FireController>(Pfire);
    if (IceController::Die) revive<IceController>(Pwater);
    show(popHS, false);
    log::info(" da xem het");
}

void InputManager::btnXItemSkip() {
    playClick();
    show(popItemSkip, false);
    // Declining the skip item leads back to the game-over popup.
    show(popGO, true);
}

void InputManager::btnBuyItemSkip() { playClick(); }

}  // namespace ef::game
