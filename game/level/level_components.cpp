/*
 * Makes the component classes that level play uses known to the global class registry and hooks
 * the level check into the scene rules.
 */
#include "game/level/level_components.h"

#include "engine/core/class_registry.h"
#include "engine/scene/content_rules.h"
#include "game/characters/fire_controller.h"
#include "game/characters/ice_controller.h"
#include "game/core/notice_board.h"
#include "game/core/touch_button.h"
#include "game/level/camera_follow_player.h"
#include "game/level/input_manager.h"
#include "game/level/level_scene_rule.h"
#include "game/level/show_hide.h"
#include "game/mechanisms/kc_blue_text.h"
#include "game/mechanisms/kim_cuong.h"
#include "game/mechanisms/open_door.h"

namespace ef::game {

void registerLevelComponents() {
    ClassRegistry& r = ClassRegistry::global();
    r.ensure<touchButton>();
    r.ensure<NoticeBoard>();
    r.ensure<FireController>();
    r.ensure<IceController>();
    r.ensure<OpenDoor>();
    r.ensure<KCblueText>();
    r.ensure<KimCuong>();
    r.ensure<InputManager>();
    r.ensure<cameraFollowPlayer>();
    r.ensure<ShowHide>();
    // The static's initializer runs on the first call only, so calling this function again does
    // not add the rule a second time. The comma expression yields true whatever addSceneRule gives
    // back.
    static const bool ruleAdded = (addSceneRule(checkLevelScene), true);
    (void)ruleAdded;
}

}  // namespace ef::game
