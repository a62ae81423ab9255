#pragma once
// A small level built in code as the active scene `buildIndex`: a floor with a
// water pool, the two characters (animated, so their death and victory clips
// call pDie and pVic), one diamond, the key counter, the exit door, the level
// controller with its pop-ups and swap button, and the publisher framework
// (no start-up check). "LoadingScene" is listed but empty.
//
//   x: wall -13 | water -11..-9 | fire -4 | diamond 2 | door 6 | ice 10 | 14
// so the fire character reaches the water going left and the diamond and the
// door going right without meeting the ice character.
#include <memory>
#include <string>

#include "engine/scene/object_tree.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/ui_text.h"
#include "game/mechanisms/kc_blue_text.h"
#include "game/mechanisms/kim_cuong.h"
#include "game/mechanisms/open_door.h"
#include "game/publisher/event_component.h"
#include "host/host_inbox.h"
#include "game/publisher/game_entry.h"
#include "game/publisher/revive_event.h"
#include "tests/game/scenarios/level_fixture.h"

namespace ef::game::test {

class LevelSceneTest : public LevelTest {
protected:
    static constexpr float kFireX = -4;
    static constexpr float kIceX = 10;
    static constexpr float kWaterX = -10;
    static constexpr float kDoorX = 6;
    static constexpr float kDiamondX = 2;

    // Builds the level as the active scene of build index `buildIndex`.
    void build(int buildIndex = 2, bool withDiamond = true) {
        // The level after this one is shipped too, unless a test says otherwise.
        runtime.scenes().setSceneList({{buildIndex, "fixture", "fixture.tmj"},
                                       {buildIndex + 1, "next", "next.tmj"},
                                       {60, "LoadingScene", "loading.tmj"}});
        runtime.scenes().setPreparer([](const SceneEntry&) { return std::make_shared<const ObjectTree>(); });
        runtime.scenes().loadScene(buildIndex);

        FrameworkSettings settings;
        settings.chooseReceiver(ReceiverKind::Native);
        GameEntry::Configure(settings, nullptr);
        runtime.createObject("Framework").addComponent<GameEntry>()->skipStartupCheck();

        block("floor", -12, 14, 0);
        block("wall left", -13, -12, 5, 5);
        pool(tags::kWater, -11, -9, 0.01f);
        fire = &character<FireController>(kFireX, 0, true);
        ice = &character<IceController>(kIceX, 0, true);

        Object& counterObject = runtime.createObject("KC");
        counterText = counterObject.addComponent<UiText>();
        counter = counterObject.addComponent<KCblueText>();
        counter->textkey = counterText;
        if (withDiamond) diamond = &addDiamond(kDiamondX);

        Object& doorObject = runtime.createObject("door");
        doorObject.transform().setPosition({kDoorX, 0.75f, 0});
        auto* trigger = doorObject.addComponent<RectCollider2D>();
        trigger->setSize({1, 1.5f});
        trigger->setTrigger(true);
        doorObject.addComponent<AudioSource>()->clip = SoundRef{"sounds/door.json"};
        door = doorObject.addComponent<OpenDoor>();
        door->doorClose = &runtime.createObject("doorClose", &doorObject.transform());
        door->doorOpen = &runtime.createObject("doorOpen", &doorObject.transform());
        door->doorOpen->setActive(false);

        swapButton = &button("btnSwap");  // before the controller: it reads this frame's state
        Object& level = runtime.createObject("InputManager");
        controller = level.addComponent<InputManager>();
        controller->btnSwap = swapButton;
        controller->doorF = &doorObject;
        for (auto [field, name] : popups()) {
            Object& popup = runtime.createObject(name);
            popup.setActive(false);
            controller->*field = &popup;
        }
        controller->animF = fire->object().getComponent<Animator>();
        controller->animI = ice->object().getComponent<Animator>();
        controller->ImaRed = &runtime.createObject("ImaRed");
        controller->ImaBlue = &runtime.createObject("ImaBlue");
        controller->txtSkipItem = runtime.createObject("txtSkipItem").addComponent<UiText>();
        controller->audioClick = level.addComponent<AudioSource>();
        controller->audioClick->clip = SoundRef{"sounds/click.json"};
        fire->popHS = controller->popHS;
        ice->popHS = controller->popHS;
        frames(1);
    }

    KimCuong& addDiamond(float x) {
        Object& o = runtime.createObject("KimCuong");
        o.transform().setPosition({x, 0.5f, 0});
        auto* trigger = o.addComponent<DiscCollider2D>();
        trigger->setRadius(0.3f);
        trigger->setTrigger(true);
        return *o.addComponent<KimCuong>();
    }

    static std::vector<std::pair<ObjectRef InputManager::*, const char*>> popups() {
        return {{&InputManager::popPause, "popPause"}, {&InputManager::popVic, "popVic"},
                {&InputManager::popGO, "popGO"},       {&InputManager::popHS, "popHS"},
                {&InputManager::popRemoveAds, "popRemoveAds"}, {&InputManager::popItemSkip, "popItemSkip"}};
    }
    static bool shown(const ObjectRef& o) { return o && o->activeSelf(); }

    // Walks the active character with the arrow key until its x passes `x`.
    template <class C>
    void walkTo(C& c, float x, int maxFrames = 600) {
        const Key key = positionOf(c).x < x ? Key::RightArrow : Key::LeftArrow;
        const bool right = key == Key::RightArrow;
        keys().pressKey(key);
        for (int i = 0; i < maxFrames && (right ? positionOf(c).x < x : positionOf(c).x > x) && c.object().activeSelf(); ++i)
            frames(1);
        keys().releaseKey(key);
        frames(1);
    }

    // Posts the host's reward message as the publisher's shell would.
    void hostReward(const char* word = "REVIVE") {
        host::HostInbox::global().post({GameEntry::kObjectName, "OnRewardedVideoAdSuccess", word});
    }

    ~LevelSceneTest() override {
        std::vector<host::HostMessage> left;
        host::HostInbox::global().take(left);
    }

    FireController* fire = nullptr;
    IceController* ice = nullptr;
    KCblueText* counter = nullptr;
    UiText* counterText = nullptr;
    KimCuong* diamond = nullptr;
    OpenDoor* door = nullptr;
    InputManager* controller = nullptr;
    touchButton* swapButton = nullptr;
};

}  // namespace ef::game::test
